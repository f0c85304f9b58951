/*
 * Moves an orb in a straight line to a fixed point: on_process flies it each frame and queues it
 * for deletion once fly returns false.
 */
#include "presentation/HealOrb.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/CanvasCommandList.h"

namespace qel {

HealOrb* HealOrb::send(Node* parent, Vector2 from, Vector2 to) {
    if (!parent) return nullptr;
    return parent->add(std::make_unique<HealOrb>(from, to));
}

HealOrb::HealOrb(Vector2 from, Vector2 to) : Node2D("HealOrb"), _to(to) {
    set_position(from);
    set_z_index(Z_INDEX);
    set_process(true);
    // A non-finite end counts as arrived, so fly never computes with it and the first processed
    // frame frees the node.
    _arrived = !std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y) ||
               from.distance_to(to) < ARRIVED;
}

bool HealOrb::fly(double delta) {
    if (_arrived) return false;
    const Vector2 at = position();
    const float left = at.distance_to(_to);
    const float step = SPEED * static_cast<float>(std::max(0.0, delta));
    // Landing on the target when the step covers the rest prevents overshoot and keeps the
    // division below off zero.
    if (left <= step) {
        set_position(_to);
    } else {
        set_position(at + (_to - at) * (step / left));
    }
    _arrived = position().distance_to(_to) < ARRIVED;
    queue_redraw();
    return !_arrived;
}

void HealOrb::on_process(double delta) {
    if (!fly(delta)) queue_free();
}

void HealOrb::on_draw(CanvasCommandList& canvas) {
    if (_arrived) return;
    canvas.draw_circle({0.0f, 0.0f}, OUTER_RADIUS, Color(0.3f, 1.0f, 0.3f, 0.8f));
    canvas.draw_circle({0.0f, 0.0f}, INNER_RADIUS, Color(0.8f, 1.0f, 0.8f, 1.0f));
}

}  // namespace qel
