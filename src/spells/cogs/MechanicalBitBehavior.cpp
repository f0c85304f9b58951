/*
 * Ticks and bounces both feed one age machine, and the bit explodes on the tick when that machine
 * reports its end.
 */
#include "spells/cogs/MechanicalBitBehavior.h"

#include "combat/Projectile.h"
#include "match/ShotEvents.h"

namespace qel {

void MechanicalBitBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (_age.step(p.tick_count)) p._explode();
}

void MechanicalBitBehavior::on_bounce(Projectile& p, Point2 at) {
    (void)at;
    if (p.has_exploded) return;
    ShotEvents::puff(p, PuffShown::STONE, p.position);
    _age.bounce(p.last_bounce_v_t);
}

}  // namespace qel
