/*
 * Drives a pull field: a step bends shots and advances the phase, and a turn start first settles
 * whether the field is over and only then pulls units. The phase serves the drawing and stays out
 * of the hash, which takes the owner's key and the turn count.
 */
#include "fields/WellField.h"

#include <cmath>

#include "combat/Combat.h"
#include "fields/VoidPull.h"
#include "platform/gfx/CanvasCommandList.h"

namespace qel {

void WellField::step() {
    if (!game) return;
    VoidPull::bend(*game, centre, RADIUS, PULL);
    _phase += 1.0;
}

void WellField::turn_start(int seat) {
    // With TURNS at 3, the owner's third turn start ends the field without another pull.
    if (VoidPull::owner_turn_ends(owner_player, seat, turn_count, TURNS)) {
        end();
        return;
    }
    if (!game) return;
    VoidPull::pull_units(*game, centre, RADIUS, HOP * game->void_pull_boost(owner_player), HOP_TICKS);
}

void WellField::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(), {game ? game->hash_key(owner_player) : -1, turn_count});
}

void WellField::on_draw(CanvasCommandList& canvas) {
    if (field_gone()) return;
    constexpr double TAU = 6.283185307179586;
    const Color thirds[3] = {{0.55f, 0.25f, 0.85f, 1.0f}, {0.35f, 0.15f, 0.65f, 1.0f}, {0.75f, 0.5f, 1.0f, 1.0f}};
    for (int ring = 0; ring < 4; ++ring) {
        double whole;
        // Each ring shrinks to the centre over 90 phase units, a quarter cycle apart: at phase 45
        // ring 0 has k 0.5, radius 80 and full opacity.
        const double k = std::modf(_phase / 90.0 + ring * 0.25, &whole);
        const float r = static_cast<float>(RADIUS * (1.0 - k));
        Color c = thirds[std::min(2, static_cast<int>(k * 3.0))];
        c.a = static_cast<float>(std::sin(3.141592653589793 * k));
        const double turn = _phase * 0.01 * (ring + 1);
        for (int i = 0; i < 24; i += 2) {
            const float a = static_cast<float>(turn + TAU * i / 24.0);
            canvas.draw_arc(Vector2{}, r, a, a + static_cast<float>(TAU / 24.0), 4, c, 1.0f);
        }
    }
    canvas.draw_circle(Vector2{}, 6.0f, Color{0.55f, 0.25f, 0.85f, 1.0f});
    canvas.draw_circle(Vector2{}, 5.0f, Color{0.05f, 0.0f, 0.08f, 1.0f});
}

}  // namespace qel
