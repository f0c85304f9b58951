#include "fields/ChokeBallBehavior.h"

#include <memory>

#include "combat/Projectile.h"
#include "fields/ChokeCloud.h"

namespace qel {

void ChokeBallBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    if (!p.game_ref) return;
    auto cloud = std::make_unique<ChokeCloud>();
    // A shot without an owner leaves a cloud that never counts a turn.
    cloud->owner_index = p.owner_player.alive() ? p.owner_player.seat() : -1;
    cloud->place(Point2{position.x, position.y - LIFT});
    LastingField::add_to(*p.game_ref, std::move(cloud));
}

}  // namespace qel
