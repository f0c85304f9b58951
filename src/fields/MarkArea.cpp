/*
 * Draws a turning dashed circle. The angle moves on while the node is visible, so a hidden mark
 * keeps its angle and asks for no redraw.
 */
#include "fields/MarkArea.h"

#include <cmath>

#include "platform/gfx/CanvasCommandList.h"

namespace qel {

namespace {
constexpr double TAU = 6.283185307179586;
const Color RED{0.95f, 0.15f, 0.15f, 1.0f};
}  // namespace

MarkArea::MarkArea() : Node2D("MarkArea") {
    set_z_index(99);
    set_z_as_relative(false);
    set_process(true);
    hide();
}

void MarkArea::set_radius(double r) {
    if (r == _radius) return;
    _radius = r;
    queue_redraw();
}

void MarkArea::advance(double delta) {
    if (!is_visible()) return;
    _turn = std::fmod(_turn + TURN_RATE * delta, TAU);
    queue_redraw();
}

void MarkArea::on_draw(CanvasCommandList& canvas) {
    const float r = static_cast<float>(_radius);
    canvas.draw_circle(Vector2{}, r, Color{RED.r, RED.g, RED.b, 0.1f});
    // One slot is TAU / 24, about 0.262 rad; the dash fills 55 % of it, about 0.144 rad, and the
    // rest is the gap.
    const double slot = TAU / DASHES;
    for (int i = 0; i < DASHES; ++i) {
        const float a = static_cast<float>(_turn + i * slot);
        canvas.draw_arc(Vector2{}, r, a, a + static_cast<float>(0.55 * slot), 6, Color{RED.r, RED.g, RED.b, 0.85f},
                        2.0f);
    }
}

}  // namespace qel
