#include "match/ShotEvents.h"

#include "combat/Projectile.h"
#include "match/MatchCombat.h"

namespace qel {

MatchEventLog* ShotEvents::of(const Projectile& shot) {
    auto* combat = dynamic_cast<GameCombat*>(shot.game_ref);
    return combat ? &combat->events() : nullptr;
}

}  // namespace qel
