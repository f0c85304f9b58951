/*
 * Plays one spreading ring and frees itself when its time is up; the drawing depends on nothing
 * but the radius and time passed in.
 */
#include "fields/MarkRing.h"

#include <algorithm>

#include "platform/gfx/CanvasCommandList.h"

namespace qel {

MarkRing::MarkRing() : Node2D("MarkRing") {
    add_to_group("hold_scenery");
    set_z_index(6);
    set_z_as_relative(false);
    set_process(true);
}

void MarkRing::advance(double delta) {
    _t += delta;
    if (_t >= LIFE) {
        if (parent()) queue_free();
        return;
    }
    queue_redraw();
}

void MarkRing::on_draw(CanvasCommandList& canvas) { draw_at(canvas, radius, _t); }

void MarkRing::draw_at(CanvasCommandList& canvas, double radius, double t) {
    // At t = 0.3, k is 0.5: the thick arc stands at 0.65 of the radius with opacity 0.5, the thin
    // rim at 0.2.
    const float k = static_cast<float>(std::clamp(t / LIFE, 0.0, 1.0));
    const float r = static_cast<float>(radius);
    canvas.draw_arc(Vector2{}, r * (0.3f + 0.7f * k), 0.0f, 6.2831853f, 48, Color{0.95f, 0.15f, 0.15f, 1.0f - k}, 3.0f);
    canvas.draw_arc(Vector2{}, r, 0.0f, 6.2831853f, 48, Color{0.95f, 0.15f, 0.15f, 0.4f * (1.0f - k)}, 1.0f);
}

}  // namespace qel
