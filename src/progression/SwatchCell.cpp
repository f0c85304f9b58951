/*
 * Paints a clickable colour square whose border shows whether it is chosen. A press only calls
 * on_press; the owner decides the choice and reports it through set_chosen.
 */
#include "progression/SwatchCell.h"

#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/UiEvent.h"
#include "ui/UiKit.h"

namespace qel {

SwatchCell::SwatchCell(const std::string& hex) : Control("SwatchCell"), _colour(Color::from_hex(hex)) {
    set_custom_minimum_size({SIDE, SIDE});
    // The digits must come without a leading "#", or the tooltip would show two.
    set_tooltip_text("#" + hex);
    set_cursor_shape(CursorShape::POINTING_HAND);
}

void SwatchCell::set_chosen(bool on) {
    _chosen = on;
    queue_redraw();
}

bool SwatchCell::_gui_input(const UiEvent& event) {
    // Releases and other buttons are reported as unhandled.
    if (event.kind != UiEvent::Kind::POINTER_BUTTON || event.button != PointerButton::LEFT || !event.pressed)
        return false;
    if (on_press) on_press();
    return true;
}

void SwatchCell::_draw(CanvasCommandList& canvas) {
    StyleBoxFlat box;
    box.set_corner_radius_all(5);
    box.bg_color = _colour;
    box.border_color = _chosen ? UiKit::GOLD : Color(0, 0, 0, 0.35f);
    box.set_border_width_all(_chosen ? 3 : 2);
    box.draw(canvas, {{0, 0}, size()});
}

}  // namespace qel
