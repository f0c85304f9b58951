/*
 * Turns the blast of a shot into a BlackHoleField owned by the shooter, and leaves nothing when
 * the shooter is no longer alive.
 */
#include "fields/BlackHoleBehavior.h"

#include <memory>

#include "combat/Projectile.h"
#include "fields/BlackHoleField.h"

namespace qel {

void BlackHoleBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    if (!p.game_ref || !p.owner_player.alive()) return;
    auto field = std::make_unique<BlackHoleField>();
    field->owner_player = p.owner_player;
    field->place(position);
    LastingField::add_to(*p.game_ref, std::move(field));
}

}  // namespace qel
