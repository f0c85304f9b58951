#pragma once
// A button showing the chosen one of a list of items; pressing it opens the
// list as a popup menu under it (at least as wide as the button) with the
// chosen item highlighted. Choosing an item selects it and emits
// item_selected. Its minimum width fits the longest item, so it never jumps.
// Theme type "OptionButton": Button's items plus "arrow_margin" and
// "arrow_color".

#include "platform/ui/Button.h"
#include "platform/ui/PopupMenu.h"

namespace qel {

class OptionButton : public Button {
public:
    explicit OptionButton(std::string name = "OptionButton");

    int add_item(std::string text, int id = -1);
    void add_separator();
    void clear();
    int item_count() const { return _popup->item_count(); }
    const std::string& item_text(int index) const { return _popup->item_text(index); }
    int item_id(int index) const { return _popup->item_id(index); }
    void set_item_disabled(int index, bool disabled) { _popup->set_item_disabled(index, disabled); }
    // -1 selects nothing; other indexes must name an item that is not a
    // separator. Does not emit item_selected.
    void select(int index);
    int selected() const { return _selected; }
    int selected_id() const { return item_id(_selected); }

    PopupMenu* popup() const { return _popup; }
    void show_popup();

    Signal<int> item_selected;

    std::string_view theme_class() const override { return "OptionButton"; }

protected:
    Vector2 _minimum_size() const override;
    void _draw(CanvasCommandList& canvas) override;
    float _extra_right() const override;
    void _on_pressed() override { show_popup(); }

private:
    void _chosen(int index);

    PopupMenu* _popup = nullptr;
    int _selected = -1;
};

}  // namespace qel
