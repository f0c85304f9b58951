/*
 * Keeps the dialog's _open flag, its visibility and its place among the viewport's modals in step.
 * open() can run before there is a viewport, because on_enter_tree() pushes a dialog that is
 * already open. Leaving the tree pops it but keeps _open, so an open dialog becomes modal again on
 * re-entry.
 */
#include "platform/ui/ModalDialog.h"

#include "platform/ui/PanelContainer.h"
#include "platform/ui/UiViewport.h"

namespace qel {

ModalDialog::ModalDialog(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::STOP);
    _panel = make_child<PanelContainer>("Panel");
    _panel->set_theme_type_variation("DialogPanel");
    _panel->set_anchors_and_offsets_preset(LayoutPreset::CENTER);
    hide();
}

void ModalDialog::open() {
    show();
    if (_open) return;
    _open = true;
    if (UiViewport* vp = viewport()) vp->push_modal(this);
}

void ModalDialog::close() {
    if (!_open) return;
    _open = false;
    if (UiViewport* vp = viewport()) vp->pop_modal(this);
    hide();
    // A handler of closed may destroy the dialog, so the reference is checked before a member is
    // read again.
    NodeRef<ModalDialog> self = this;
    closed.emit();
    if (self.get() && _free_on_close) queue_free();
}

void ModalDialog::on_enter_tree() {
    Control::on_enter_tree();
    if (_open)
        if (UiViewport* vp = viewport()) vp->push_modal(this);
}

void ModalDialog::on_exit_tree() {
    if (UiViewport* vp = viewport()) vp->pop_modal(this);
    Control::on_exit_tree();
}

bool ModalDialog::_gui_input(const UiEvent& e) {
    if (e.kind == UiEvent::Kind::POINTER_BUTTON && e.pressed) {
        // The same guard as in close(): a veil_pressed handler may destroy the dialog.
        NodeRef<ModalDialog> self = this;
        veil_pressed.emit();
        if (self.get() && _close_on_veil) close();
        return true;
    }
    if (e.is_key_press(UiKey::ESCAPE) && _close_on_escape) {
        close();
        return true;
    }
    return e.is_pointer();
}

void ModalDialog::_draw(CanvasCommandList& canvas) { canvas.draw_rect({{}, size()}, get_theme_color("veil_color")); }

}  // namespace qel
