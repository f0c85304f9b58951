/*
 * Turns pointer and key events into button state and signals. A left press sets the held flag and
 * a release clears it; press, release or key can lead to one shared activation step, which flips
 * the toggle, runs the subclass hook and then emits. The draw state is worked out from the flags
 * and the hover on demand.
 */
#include "platform/ui/BaseButton.h"

namespace qel {

BaseButton::BaseButton(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::ALL);
    set_cursor_shape(CursorShape::POINTING_HAND);
}

void BaseButton::set_disabled(bool disabled) {
    if (_disabled == disabled) return;
    _disabled = disabled;
    // With the hold dropped, a release that comes later cannot activate the button, even if it was
    // enabled again in between.
    _held = false;
    if (disabled && has_focus()) release_focus();
    queue_redraw();
}

void BaseButton::set_pressed(bool pressed_state) {
    if (!_toggle_mode || _toggled == pressed_state) return;
    _toggled = pressed_state;
    queue_redraw();
    toggled.emit(_toggled);
}

void BaseButton::set_pressed_no_signal(bool pressed_state) {
    if (!_toggle_mode) return;
    _toggled = pressed_state;
    queue_redraw();
}

ButtonDrawMode BaseButton::draw_mode() const {
    if (_disabled) return ButtonDrawMode::DISABLED;
    const bool hovered = is_hovered();
    if (_held && hovered) return ButtonDrawMode::PRESSED;
    if (_toggle_mode && _toggled) return hovered ? ButtonDrawMode::HOVER_PRESSED : ButtonDrawMode::PRESSED;
    return hovered ? ButtonDrawMode::HOVER : ButtonDrawMode::NORMAL;
}

void BaseButton::_activate() {
    // A `toggled` handler or the hook may destroy the button, so the reference is checked after
    // each before members are used again.
    NodeRef<BaseButton> self = this;
    if (_toggle_mode) {
        _toggled = !_toggled;
        queue_redraw();
        toggled.emit(_toggled);
        if (!self.get()) return;
    }
    _on_pressed();
    if (self.get()) pressed.emit();
}

bool BaseButton::_gui_input(const UiEvent& e) {
    if (e.kind == UiEvent::Kind::POINTER_BUTTON && e.button == PointerButton::LEFT) {
        if (_disabled) return true;
        if (e.pressed) {
            _held = true;
            queue_redraw();
            button_down.emit();
            if (_action_on_press) _activate();
            return true;
        }
        if (!_held) return false;
        _held = false;
        queue_redraw();
        button_up.emit();
        if (!_action_on_press && has_point(e.position)) _activate();
        return true;
    }
    // Dragging off the button and back changes its look, since the pressed state needs both hold
    // and hover.
    if (e.kind == UiEvent::Kind::POINTER_MOTION && _held) {
        queue_redraw();
        return false;
    }
    // Echoes are left out, so keeping the key down activates the button once.
    if (e.kind == UiEvent::Kind::KEY && e.pressed && !e.echo &&
        (e.key == UiKey::ENTER || e.key == UiKey::KP_ENTER || e.key == UiKey::SPACE)) {
        if (!_disabled) _activate();
        return true;
    }
    return false;
}

}  // namespace qel
