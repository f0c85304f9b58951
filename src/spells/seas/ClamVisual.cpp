/*
 * Chooses between two pictures by the sign of the vertical speed, and replaces an old clam's
 * bounce velocity with a hop.
 */
#include "spells/seas/ClamVisual.h"

#include "combat/Projectile.h"
#include "spells/TerrainBite.h"

namespace qel {

void ClamVisual::setup(Projectile& p) {
    if (!p.spell) return;
    _falling = p.spell->projectile_texture;
    _rising = p.spell->clam_rising_texture;
}

void ClamVisual::tick(Projectile& p, double delta) {
    (void)delta;
    if (!_falling || !_rising) return;
    const bool falling = p.vel_y >= 0.0;
    // Equality means the wrong picture is showing. A vertical speed of exactly 0 counts as
    // falling.
    if (falling == _rising_shown) _rising_shown = !falling;
}

void ClamVisual::on_bounce(Projectile& p, Point2 at) {
    if (p.has_exploded || p.tick_count <= HOP_AFTER_AGE) return;
    p.vel_x = 0.0;
    p.vel_y = -HOP_SPEED;
    // Several contacts in one tick all reset the velocity, but just the first digs.
    if (_last_hop_tick == p.tick_count) return;
    _last_hop_tick = p.tick_count;
    TerrainBite::crater(p.game_ref, at, HOP_DIG_RADIUS);
}

}  // namespace qel
