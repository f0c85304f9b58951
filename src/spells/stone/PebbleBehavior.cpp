#include "spells/stone/PebbleBehavior.h"

#include "combat/Projectile.h"
#include "match/ShotEvents.h"
#include "spells/TerrainBite.h"

namespace qel {

void PebbleBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // Crumbling: a stone puff, no blast, no event.
    if (_age.step(p.tick_count)) {
        ShotEvents::puff(p, PuffShown::STONE, p.position);
        p.remove_silently();
    }
}

void PebbleBehavior::on_bounce(Projectile& p, Point2 at) {
    if (p.has_exploded) return;
    ShotEvents::puff(p, PuffShown::STONE, p.position);
    // Every bounce call chips, so a step with several bounces digs several times.
    TerrainBite::crater(p.game_ref, at, CHIP_RADIUS);
    _age.bounce(p.last_bounce_v_t);
}

void PebbleBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    // Only the stone puff at the pebble's place, which is drawing.
    (void)radius;
    ShotEvents::puff(p, PuffShown::STONE, position);
}

}  // namespace qel
