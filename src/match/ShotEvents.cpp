#include "match/ShotEvents.h"

#include "combat/Projectile.h"
#include "match/MatchCombat.h"
#include "match/MatchEventLog.h"

namespace qel {

MatchEventLog* ShotEvents::of(const Projectile& shot) {
    auto* combat = dynamic_cast<GameCombat*>(shot.game_ref);
    return combat ? &combat->events() : nullptr;
}

void ShotEvents::add(const Projectile& shot, MatchEvent event) {
    if (MatchEventLog* log = of(shot)) log->add(std::move(event));
}

}  // namespace qel
