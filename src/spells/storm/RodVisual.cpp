#include "spells/storm/RodVisual.h"

#include <cmath>

#include "platform/gfx/CanvasCommandList.h"

namespace qel {

RodVisual::RodVisual() : Node2D("RodVisual") {
    set_z_index(5);
    set_fixed_process(true);
}

void RodVisual::set_state(Point2 velocity, bool landed) {
    if (!landed && velocity.x != 0.0 && velocity.y != 0.0) _angle = -std::atan2(velocity.x, velocity.y);
    _landed = landed;
    queue_redraw();
}

void RodVisual::on_fixed_process(double delta) {
    if (!_landed) return;
    _accumulator += delta;
    while (_accumulator >= 0.02) {
        _accumulator -= 0.02;
        ++_planted_steps;
    }
    queue_redraw();
}

void RodVisual::on_draw(CanvasCommandList& canvas) {
    // The rod: a thin bar along its turn, 64 px long, centred on the shot.
    const float c = static_cast<float>(std::cos(_angle)), s = static_cast<float>(std::sin(_angle));
    canvas.draw_line({-s * 24.0f, c * 24.0f}, {s * 24.0f, -c * 24.0f}, Color{0.75f, 0.75f, 0.8f, 1.0f}, 3.0f);
    if (!_landed) return;
    // The ring: one of eight frames, a growing circle over the rod.
    const float r = 8.0f + 3.0f * static_cast<float>(ring_frame());
    canvas.draw_circle({0.0f, 0.0f}, r, Color{0.55f, 0.8f, 1.0f, 0.6f}, false, 2.0f);
}

}  // namespace qel
