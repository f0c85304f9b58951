#pragma once
// A dialog over everything else: it covers the whole screen with a veil
// ("veil_color") that takes every pointer event, and holds its content in a
// centred panel (theme type variation "DialogPanel" of PanelContainer).
// While open it is the viewport's top modal: keyboard focus stays inside it
// and keys never reach what lies behind. Escape closes it (unless turned
// off); a press on the veil emits veil_pressed and closes it when asked to.

#include "platform/ui/Control.h"

namespace qel {

class PanelContainer;

class ModalDialog : public Control {
public:
    explicit ModalDialog(std::string name = "ModalDialog");

    // Where the dialog's widgets go.
    PanelContainer* panel() const { return _panel; }
    void open();
    void close();
    bool is_open() const { return _open; }
    void set_close_on_escape(bool on) { _close_on_escape = on; }
    void set_close_on_veil_press(bool on) { _close_on_veil = on; }
    // Frees the dialog (after the tick) when it closes.
    void set_free_on_close(bool on) { _free_on_close = on; }

    Signal<> closed;
    Signal<> veil_pressed;

    std::string_view theme_class() const override { return "ModalDialog"; }

protected:
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    PanelContainer* _panel = nullptr;
    bool _open = false;
    bool _close_on_escape = true;
    bool _close_on_veil = false;
    bool _free_on_close = false;
};

}  // namespace qel
