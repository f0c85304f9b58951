/*
 * Redraws itself on every processed frame, each drawing taking fresh random offsets, so the glow
 * flickers without storing any disc positions. Held frames go through the same on_process path.
 */
#include "spells/storm/ChainBallGlow.h"

#include "spells/DrawingRandom.h"

namespace qel {

ChainBallGlow::ChainBallGlow() : Node2D("BallGlow"), _flicker(DrawingRandom::make()) {
    // It follows its ball's world point.
    set_top_level(true);
    set_z_index(Z);
    set_blend_mode(BlendMode::ADD);
}

void ChainBallGlow::on_enter_tree() {
    add_to_group(HOLD_SCENERY_GROUP);
    set_process(true);
}

void ChainBallGlow::on_process(double delta) {
    (void)delta;
    queue_redraw();
}

void ChainBallGlow::hold_frame(double delta) { on_process(delta); }

void ChainBallGlow::on_draw(CanvasCommandList& canvas) {
    const Color blob(0.55f, 0.7f, 1.0f, 32.0f / 255.0f);
    for (int i = 0; i < BLOBS; ++i) {
        // The remainder 0 to 31 minus 16 gives offsets of -16 to 15, drawn x first, then y, for
        // each blob.
        const float x = static_cast<float>(_flicker.next_u32() % SPREAD) - SPREAD / 2.0f;
        const float y = static_cast<float>(_flicker.next_u32() % SPREAD) - SPREAD / 2.0f;
        canvas.draw_circle(Vector2{x, y}, 8.0f, blob);
    }
    canvas.draw_circle(Vector2{0.0f, 0.0f}, 16.0f, Color(0.75f, 0.85f, 1.0f, 64.0f / 255.0f));
}

}  // namespace qel
