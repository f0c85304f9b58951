#include "spells/stone/PebbleBehavior.h"

#include "combat/Projectile.h"
#include "spells/TerrainBite.h"

namespace qel {

void PebbleBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // Crumbling: a stone puff (the presentation's), no blast, no event.
    if (_age.step(p.tick_count)) p.remove_silently();
}

void PebbleBehavior::on_bounce(Projectile& p, Point2 at) {
    if (p.has_exploded) return;
    // Every bounce call chips, so a step with several bounces digs several times.
    TerrainBite::crater(p.game_ref, at, CHIP_RADIUS);
    _age.bounce(p.last_bounce_v_t);
}

void PebbleBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    // Only the stone puff at the pebble's place, which is drawing.
    (void)p;
    (void)position;
    (void)radius;
}

}  // namespace qel
