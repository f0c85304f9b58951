#pragma once
// What every clickable widget shares: press and release by the pointer
// (left button) or by Enter or Space while focused, toggle mode, disabled
// state and the draw state that follows from them. `pressed` fires on
// release over the button (or at once with action_on_press); a release
// outside it cancels.

#include "platform/ui/Control.h"

namespace qel {

enum class ButtonDrawMode { NORMAL, HOVER, PRESSED, HOVER_PRESSED, DISABLED };

class BaseButton : public Control {
public:
    explicit BaseButton(std::string name = "BaseButton");

    void set_disabled(bool disabled);
    bool is_disabled() const { return _disabled; }
    void set_toggle_mode(bool on) { _toggle_mode = on; }
    bool toggle_mode() const { return _toggle_mode; }
    // The toggled state (toggle mode only); emits `toggled` when it changes.
    void set_pressed(bool pressed);
    void set_pressed_no_signal(bool pressed);
    bool is_pressed() const { return _toggle_mode ? _toggled : _held; }
    void set_action_on_press(bool on) { _action_on_press = on; }
    // Held down right now by the pointer.
    bool is_held() const { return _held; }
    ButtonDrawMode draw_mode() const;

    bool is_focus_enabled() const override { return !_disabled; }

    Signal<> pressed;
    Signal<bool> toggled;
    Signal<> button_down;
    Signal<> button_up;

protected:
    bool _gui_input(const UiEvent& event) override;
    void _on_hover_changed(bool) override { queue_redraw(); }
    // Runs before `pressed` is emitted.
    virtual void _on_pressed() {}

private:
    void _activate();

    bool _disabled = false;
    bool _toggle_mode = false;
    bool _toggled = false;
    bool _held = false;
    bool _action_on_press = false;
};

}  // namespace qel
