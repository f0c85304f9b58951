/*
 * Draws each raven from a one-row sprite sheet, centred on its simulated position plus a small
 * bob. Frame and bob are computed from the flock's clock and the raven's index, so drawing keeps
 * no state and changes nothing in the flock.
 */
#include "world/RavenFlockDrawing.h"

#include <cmath>

namespace qel {

int RavenFlockDrawing::frame_of(const RavenFlock& f, int raven) {
    const int tick = f.clock > 0.0 ? static_cast<int>(f.clock) : 0;
    // At clock 9, raven 2 shows (2 + 6) % 4 = frame 0.
    return (tick / TICKS_PER_FRAME + 3 * raven) % FRAMES;
}

double RavenFlockDrawing::bob_of(const RavenFlock& f, int raven) {
    // Swings 2 px either way over about 52 ticks; the 13-tick shift puts neighbours roughly a
    // quarter beat apart.
    return std::sin((f.clock + 13.0 * raven) * 0.12) * 2.0;
}

void RavenFlockDrawing::draw(CanvasCommandList& canvas, const RavenFlock& f, TextureHandle sheet, TextureHandle bomb) {
    if (!sheet.valid()) return;
    const float side = static_cast<float>(RavenFlock::FRAME);
    // The sheet faces right: a flock flying left is mirrored.
    const bool left = f.dir < 0.0;
    for (int i = 0; i < static_cast<int>(f.offsets.size()); ++i) {
        const EventPoint at = f.raven_position(i);
        const float x = static_cast<float>(at.x), y = static_cast<float>(at.y + bob_of(f, i));
        TextureDrawOptions o;
        o.flip_h = left;
        o.filter = TextureFilter::NEAREST;
        const Rect2 source{Vector2{side * static_cast<float>(frame_of(f, i)), 0.0f}, Vector2{side, side}};
        canvas.draw_texture_rect_region(sheet, Rect2{Vector2{x - side / 2, y - side / 2}, Vector2{side, side}}, source,
                                        o);
        // carrying has one entry per mark, so it can be shorter than the raven list.
        const bool carries = i < static_cast<int>(f.carrying.size()) && f.carrying[static_cast<size_t>(i)];
        if (carries && bomb.valid()) {
            const float bx = x + (left ? -BOMB_X : BOMB_X), by = y + BOMB_Y;
            canvas.draw_texture_rect(
                bomb, Rect2{Vector2{bx - BOMB_SIDE / 2, by - BOMB_SIDE / 2}, Vector2{BOMB_SIDE, BOMB_SIDE}});
        }
    }
}

}  // namespace qel
