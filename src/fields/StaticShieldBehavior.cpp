/*
 * Spends the shot on its first step to put a following static field on a living caster.
 */
#include "fields/StaticShieldBehavior.h"

#include <memory>

#include "combat/Projectile.h"
#include "fields/StaticField.h"

namespace qel {

void StaticShieldBehavior::setup(Projectile& p) { p.monitoring = false; }

void StaticShieldBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // Set before anything else, so a further tick returns early and cannot add a second field.
    p.has_exploded = true;
    if (p.game_ref && p.owner_player.alive()) {
        auto field = std::make_unique<StaticField>();
        field->owner_player = p.owner_player;
        field->follow_owner = true;
        field->turn_count = 0;
        field->place(p.owner_player.position());
        LastingField::add_to(*p.game_ref, std::move(field));
    }
    p.remove_silently();
}

}  // namespace qel
