/*
 * Places a floating control and keeps _open in step with the viewport's record of open popups.
 * popup() sizes, clamps and shows the control before registering it; close() and on_exit_tree()
 * take it off the record, and _closed_by_viewport() leaves the record alone.
 */
#include "platform/ui/Popup.h"

#include <algorithm>

#include "platform/ui/UiViewport.h"

namespace qel {

Popup::Popup(std::string name) : Control(std::move(name)) {
    set_top_level(true);
    set_z_index(POPUP_Z);
    set_z_as_relative(false);
    hide();
}

void Popup::popup(Vector2 at, Vector2 sz) {
    update_minimum_size();
    const Vector2 min = combined_minimum_size();
    sz = {std::max(sz.x, min.x), std::max(sz.y, min.y)};
    if (UiViewport* vp = viewport()) {
        const Vector2 limit = vp->logical_size();
        // The outer max wins when the popup is wider than the viewport: a limit of 100 and a width
        // of 120 give -20, then 0, so the left edge stays visible.
        at.x = std::max(0.0f, std::min(at.x, limit.x - sz.x));
        at.y = std::max(0.0f, std::min(at.y, limit.y - sz.y));
    }
    set_anchors_preset(LayoutPreset::TOP_LEFT);
    set_offsets(at.x, at.y, at.x + sz.x, at.y + sz.y);
    _set_rect(at, sz);
    show();
    update_layout();
    // Calling popup() while open moves and resizes it without registering it twice.
    if (_open) return;
    _open = true;
    if (UiViewport* vp = viewport()) vp->_open_popup(this);
}

void Popup::close() {
    if (!_open) return;
    _open = false;
    if (UiViewport* vp = viewport()) vp->_forget_popup(this);
    hide();
    popup_hidden.emit();
}

void Popup::_closed_by_viewport() {
    _open = false;
    hide();
    popup_hidden.emit();
}

bool Popup::_gui_input(const UiEvent& event) {
    if (event.is_key_press(UiKey::ESCAPE)) {
        close();
        return true;
    }
    return false;
}

void Popup::on_exit_tree() {
    if (_open) {
        _open = false;
        if (UiViewport* vp = viewport()) vp->_forget_popup(this);
    }
    Control::on_exit_tree();
}

}  // namespace qel
