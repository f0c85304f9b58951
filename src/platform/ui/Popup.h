#pragma once
// A control that floats above everything while open: it is top level, drawn
// at a high z, and the viewport closes it when the pointer is pressed outside
// it (that press is used up) or when Escape reaches it.

#include "platform/ui/Control.h"

namespace qel {

class Popup : public Control {
public:
    static constexpr int POPUP_Z = 4000;

    explicit Popup(std::string name = "Popup");

    // Opens at `position` (canvas space) at its minimum size or `size`,
    // whichever is larger, kept inside the viewport.
    void popup(Vector2 position, Vector2 size = {});
    void close();
    bool is_open() const { return _open; }

    Signal<> popup_hidden;

protected:
    bool _gui_input(const UiEvent& event) override;
    void on_exit_tree() override;

private:
    friend class UiViewport;
    void _closed_by_viewport();
    bool _open = false;
};

}  // namespace qel
