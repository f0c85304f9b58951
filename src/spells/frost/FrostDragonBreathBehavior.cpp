/*
 * Passes each step to the breath hold and, on the blast, queues fifteen fragments at speed 4
 * through FrostBurst with the breath's own owner and terrain.
 */
#include "spells/frost/FrostDragonBreathBehavior.h"

#include "combat/Projectile.h"
#include "spells/ChildLaunch.h"
#include "spells/frost/FrostBurst.h"

namespace qel {

void FrostDragonBreathBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    _hold.step(p);
}

void FrostDragonBreathBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    FrostBurst::burst(p.game_ref, position, ChildLaunch::record("Spells/Book of Frost/Spells/ice_ball_fragment"), 15,
                      4.0, p.map_ref.get(), p.owner_player);
}

}  // namespace qel
