/*
 * Adds up the shake offsets of the quake shots still in play; opposite offsets cancel, and without
 * quakes the sum is zero.
 */
#include "presentation/QuakeShake.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "fields/QuakeBehavior.h"

namespace qel {

Vector2 QuakeShake::of(const Combat& combat) {
    Vector2 sum;
    for (const Projectile* shot : combat.shots()) {
        // Tested before the cast, so a spent shot adds nothing even if its behavior still holds an
        // offset.
        if (!shot || shot->has_exploded || shot->due_free()) continue;
        if (const auto* quake = dynamic_cast<const QuakeBehavior*>(shot->behavior_node.get())) {
            sum.x += static_cast<float>(quake->shake.x);
            sum.y += static_cast<float>(quake->shake.y);
        }
    }
    return sum;
}

}  // namespace qel
