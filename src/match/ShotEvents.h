#pragma once
// The events of the match a shot flies in, for behaviours that tell the
// screen what to show or sound (puffs, bolts, bank sounds) instead of making
// its effect nodes themselves. None outside a match (a combat side driven
// alone), where nothing is shown.

#include "combat/Point2.h"
#include "match/MatchEvent.h"

namespace qel {

class MatchEventLog;
class Projectile;

struct ShotEvents {
    static MatchEventLog* of(const Projectile& shot);
    // Appended to the shot's match, if it flies in one.
    static void add(const Projectile& shot, MatchEvent event);
    // A puff of the puff sheet's row `kind` (PuffShown's kinds) at a point
    // rounded down to whole pixels, with a velocity in pixels per step, from
    // its first `frame` (below 0: it shows later).
    static void puff(const Projectile& shot, int kind, Point2 at, Point2 velocity = {}, int frame = 0);
};

}  // namespace qel
