/*
 * Draws the rod's sprite at its last flight angle and, once planted, a ring animation over it. The
 * owner pushes state in through set_state, fixed steps advance the ring's counter, and drawing
 * reads both without changing them.
 */
#include "spells/storm/RodVisual.h"

#include <cmath>

#include "platform/gfx/CanvasCommandList.h"
#include "spells/BehaviourPictures.h"

namespace qel {

RodVisual::RodVisual() : Node2D("RodVisual") {
    set_z_index(5);
    set_fixed_process(true);
}

void RodVisual::set_state(Point2 velocity, bool landed) {
    // A velocity with a zero component keeps the previous angle; (3, 3) turns the picture by -45
    // degrees.
    if (!landed && velocity.x != 0.0 && velocity.y != 0.0) _angle = -std::atan2(velocity.x, velocity.y);
    _landed = landed;
    queue_redraw();
}

void RodVisual::on_fixed_process(double delta) {
    if (!_landed) return;
    _accumulator += delta;
    // Whole 0.02 s steps are spent and the remainder kept: a 0.05 s delta adds two steps and
    // carries 0.01.
    while (_accumulator >= 0.02) {
        _accumulator -= 0.02;
        ++_planted_steps;
    }
    queue_redraw();
}

void RodVisual::on_draw(CanvasCommandList& canvas) {
    TextureDrawOptions rod;
    rod.filter = TextureFilter::NEAREST;
    rod.rotation = static_cast<float>(_angle);
    const TextureHandle sheet = BehaviourPictures::texture(BehaviourPictures::SHEET64);
    if (sheet.valid())
        canvas.draw_texture_rect_region(sheet, Rect2{-32.0f, -32.0f, 64.0f, 64.0f}, Rect2{64.0f, 0.0f, 64.0f, 64.0f},
                                        rod);
    if (!_landed) return;
    const TextureHandle ring = BehaviourPictures::texture(BehaviourPictures::RING);
    if (!ring.valid()) return;
    TextureDrawOptions frame;
    frame.filter = TextureFilter::NEAREST;
    // Planted step 5 gives ring frame 2, whose source starts 128 px into the sheet.
    canvas.draw_texture_rect_region(ring, Rect2{-32.0f, -33.0f, RING_W, RING_H},
                                    Rect2{static_cast<float>(ring_frame() * RING_W), 0.0f, RING_W, RING_H}, frame);
}

}  // namespace qel
