/*
 * On the blast, places a smoke cloud with this behaviour's own radius, whatever the blast's was;
 * without a game it does nothing.
 */
#include "fields/SmokeBombBehavior.h"

#include "combat/Projectile.h"
#include "fields/SmokeCloud.h"

namespace qel {

void SmokeBombBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    if (!p.game_ref) return;
    const int seat = p.owner_player.alive() ? p.owner_player.seat() : -1;
    fields::SmokeCloud::make(*p.game_ref, position, seat, RADIUS, TURNS);
}

}  // namespace qel
