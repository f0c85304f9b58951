/*
 * Queues two bursts on the blast. The heavy one's scale and offset put its vertical speed between
 * -8 * 0.75 - 4 = -10 and 2, so it leans upward; the small one spreads evenly.
 */
#include "spells/frost/IceBombBehavior.h"

#include "combat/Projectile.h"
#include "spells/ChildLaunch.h"
#include "spells/frost/FrostBurst.h"

namespace qel {

void IceBombBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    FrostBurst::burst(p.game_ref, position,
                      ChildLaunch::record("Spells/Book of Frost/Spells/ice_ball_fragment_icebomb"), 5, 8.0,
                      p.map_ref.get(), p.owner_player, -4.0, 0.75);
    FrostBurst::burst(p.game_ref, position, ChildLaunch::record("Spells/Book of Frost/Spells/ice_ball_fragment"), 4,
                      2.0, p.map_ref.get(), p.owner_player);
}

}  // namespace qel
