/*
 * Leaves a static field standing at the blast if the owner is still alive.
 */
#include "fields/StaticBallBehavior.h"

#include <memory>

#include "combat/Projectile.h"
#include "fields/StaticField.h"

namespace qel {

void StaticBallBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    if (!p.game_ref || !p.owner_player.alive()) return;
    auto field = std::make_unique<StaticField>();
    field->owner_player = p.owner_player;
    field->follow_owner = false;
    // Starting from 1, two owner turn starts reach the field's limit of 3.
    field->turn_count = START_COUNT;
    field->place(position);
    LastingField::add_to(*p.game_ref, std::move(field));
}

}  // namespace qel
