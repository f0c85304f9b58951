/*
 * Fills a triangle whose corners are worked out from the control's size at each draw, so a change
 * of state, colour or size only has to ask for a redraw.
 */
#include "ui/Chevron.h"

#include <algorithm>

namespace qel {

Chevron::Chevron(bool is_open, int size_px) : Control("Chevron"), _open(is_open) {
    const float side = static_cast<float>(std::clamp(size_px, 1, 512));
    set_custom_minimum_size({side, side});
    set_v_size_flags(SizeFlags::SHRINK_CENTER);
    set_mouse_filter(MouseFilter::IGNORE);
}

void Chevron::set_open(bool on) {
    _open = on;
    queue_redraw();
}

void Chevron::set_colour(Color c) {
    _colour = c;
    queue_redraw();
}

std::vector<Vector2> Chevron::triangle() const {
    const Vector2 s = size();
    const float side = std::min(s.x, s.y);
    const Vector2 c{s.x / 2.0f, s.y / 2.0f};
    // At 10 by 10, h is 4.2 and the centre (5, 5): open gives (0.8, 2.69), (9.2, 2.69) and the tip
    // (5, 7.73).
    const float h = 0.42f * side;
    if (_open) return {c + Vector2{-h, -0.55f * h}, c + Vector2{h, -0.55f * h}, c + Vector2{0.0f, 0.65f * h}};
    return {c + Vector2{-0.55f * h, -h}, c + Vector2{-0.55f * h, h}, c + Vector2{0.65f * h, 0.0f}};
}

void Chevron::_draw(CanvasCommandList& canvas) {
    if (std::min(size().x, size().y) <= 0.0f) return;
    canvas.draw_colored_polygon(triangle(), _colour);
}

}  // namespace qel
