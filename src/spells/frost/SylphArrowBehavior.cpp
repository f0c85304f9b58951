/*
 * Queues two shards at speed 4 through FrostBurst, each at its own random angle, with the arrow's
 * owner and terrain passed on.
 */
#include "spells/frost/SylphArrowBehavior.h"

#include "combat/Projectile.h"
#include "spells/ChildLaunch.h"
#include "spells/frost/FrostBurst.h"

namespace qel {

void SylphArrowBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    FrostBurst::burst(p.game_ref, position, ChildLaunch::record("Spells/Book of Frost/Spells/frost_shard"), 2, 4.0,
                      p.map_ref.get(), p.owner_player);
}

}  // namespace qel
