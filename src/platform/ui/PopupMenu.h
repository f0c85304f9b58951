#pragma once
// A floating list of items (text, id, disabled, checkable, separators). The
// pointer highlights the item under it and a release over an item chooses
// it, when the press began inside the menu; Up and Down move the highlight
// past separators and disabled items, Enter or Space choose, Escape closes.
// Choosing closes the menu and emits id_pressed and index_pressed.
//
// Theme ("PopupMenu"): boxes "panel", "hover", "separator"; colours
// "font_color", "font_hover_color", "font_disabled_color",
// "font_separator_color"; fonts "font", "font_separator"; constants
// "v_separation" (added to each row's text height), "item_start_padding"
// and "item_end_padding" (left and right of an item's text).

#include <string>
#include <vector>

#include "platform/ui/Popup.h"
#include "platform/ui/TextLayout.h"

namespace qel {

class PopupMenu : public Popup {
public:
    static constexpr std::size_t MAX_ITEMS = 4096;

    explicit PopupMenu(std::string name = "PopupMenu");

    // id -1 takes the item's index. Refused beyond MAX_ITEMS.
    int add_item(std::string text, int id = -1);
    int add_check_item(std::string text, int id = -1);
    // A separator with a label shows it centred (font "font_separator",
    // colour "font_separator_color") and takes a row's height.
    void add_separator(std::string label = {});
    void clear();
    int item_count() const { return static_cast<int>(_items.size()); }
    const std::string& item_text(int index) const;
    int item_id(int index) const;
    int index_of_id(int id) const;
    void set_item_text(int index, std::string text);
    void set_item_disabled(int index, bool disabled);
    bool is_item_disabled(int index) const;
    bool is_item_separator(int index) const;
    void set_item_checked(int index, bool checked);
    bool is_item_checked(int index) const;

    // The highlighted row (-1 none).
    int focused_item() const { return _focused; }
    void set_focused_item(int index);
    // The row at a local y, -1 on a gap or outside.
    int item_at(float y) const;
    Rect2 item_rect(int index) const;
    // Chooses an item as a click would.
    void activate_item(int index);

    Signal<int> id_pressed;
    Signal<int> index_pressed;

    std::string_view theme_class() const override { return "PopupMenu"; }

protected:
    Vector2 _minimum_size() const override;
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;

private:
    struct Item {
        std::string text;
        int id = 0;
        bool disabled = false;
        bool separator = false;
        bool checkable = false;
        bool checked = false;
    };
    bool _valid(int index) const { return index >= 0 && index < item_count(); }
    bool _selectable(int index) const;
    float _row_height() const;
    float _separator_height() const;
    void _move_focus(int direction);
    TextFont _font() const { return {get_theme_font("font"), get_theme_font_size("font_size")}; }

    std::vector<Item> _items;
    int _focused = -1;
    bool _press_inside = false;
};

}  // namespace qel
