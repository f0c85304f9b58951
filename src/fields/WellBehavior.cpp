/*
 * Leaves a lasting field at the blast point under the shot's owner, and none if that owner is no
 * longer alive.
 */
#include "fields/WellBehavior.h"

#include <memory>

#include "combat/Projectile.h"
#include "fields/WellField.h"

namespace qel {

void WellBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    if (!p.game_ref || !p.owner_player.alive()) return;
    auto field = std::make_unique<WellField>();
    field->owner_player = p.owner_player;
    field->place(position);
    LastingField::add_to(*p.game_ref, std::move(field));
}

}  // namespace qel
