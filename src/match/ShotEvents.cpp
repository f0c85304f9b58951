/*
 * Reaches the match's event log through the shot's game reference; when that isn't a GameCombat,
 * events are dropped.
 */
#include "match/ShotEvents.h"

#include <cmath>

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

void ShotEvents::puff(const Projectile& shot, int kind, Point2 at, Point2 velocity, int frame) {
    MatchEventLog* log = of(shot);
    // Puffs are skipped when the log has no views, a check add doesn't make.
    if (!log || !log->has_views()) return;
    // floor rounds downwards for negative positions too: -0.5 becomes -1.
    log->add(PuffShown{kind, Vec2{static_cast<float>(std::floor(at.x)), static_cast<float>(std::floor(at.y))},
                       velocity.narrow(), 0, false, frame});
}

}  // namespace qel
