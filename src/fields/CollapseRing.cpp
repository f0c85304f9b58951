/*
 * Shrinks a violet ring onto its centre as its life runs out; advance moves the age, and draw_at
 * works from the age alone.
 */
#include "fields/CollapseRing.h"

#include <algorithm>

#include "platform/gfx/CanvasCommandList.h"

namespace qel {

CollapseRing::CollapseRing() : Node2D("CollapseRing") {
    add_to_group("hold_scenery");
    set_z_index(6);
    set_process(true);
}

void CollapseRing::advance(double delta) {
    _age += 50.0 * delta;
    if (_age >= LIFE_STEPS) {
        // A ring without a parent is left to whoever holds it.
        if (parent()) queue_free();
        return;
    }
    queue_redraw();
}

void CollapseRing::on_draw(CanvasCommandList& canvas) { draw_at(canvas, _age); }

void CollapseRing::draw_at(CanvasCommandList& canvas, double age) {
    const double k = std::clamp(age / LIFE_STEPS, 0.0, 1.0);
    // Halfway, at age 15, k is 0.5: radius 96, alpha 0.55 and a dot of 11 px.
    const float r = static_cast<float>(RADIUS * (1.0 - k));
    const float a = static_cast<float>(0.25 + 0.6 * k);
    const Color violet{0.55f, 0.25f, 0.85f, a};
    canvas.draw_arc(Vector2{}, r, 0.0f, 6.2831853f, 64, violet, 2.0f);
    canvas.draw_arc(Vector2{}, r + 6.0f, 0.0f, 6.2831853f, 64, Color{violet.r, violet.g, violet.b, a * 0.25f}, 8.0f);
    canvas.draw_circle(Vector2{}, static_cast<float>(6.0 + 10.0 * k), Color{0.03f, 0.0f, 0.05f, 1.0f});
}

}  // namespace qel
