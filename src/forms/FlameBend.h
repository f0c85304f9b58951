#pragma once
// The bend both flame entities give the shots coming down on them: inside a
// cone steeper than 45 degrees, approaching, within 256 pixels, pushed out
// and up by 2 cos² and 2 sin² of the angle with a 5/16 nudge away from the
// centre line, in binary64 in this order. A frost shard it bends melts.

#include "combat/Point2.h"

namespace qel {

class Combat;
class Projectile;

class FlameBend {
public:
    static constexpr double DEFLECT_REACH_SQ = 65536.0;
    static constexpr double NUDGE = 5.0 / 16.0;
    static constexpr int FROST_SHARD_TYPE = 46;

    // Bends every shot of the match's list above `anchor`: a shot counts when
    // v < -lift and |h| < |v| (lift 0 for a wall, the owner's size for a
    // shield). Returns the bends made.
    static int bend_all(Combat& game, Point2 anchor, double lift);
    // One shot: true when it was bent.
    static bool bend(Projectile& p, Point2 anchor, double lift);
    // A frost shard leaves without a blast (its record decides, inside the
    // tick); the puff is the effects' own.
    static bool melt(Combat& game, Projectile& p);
};

}  // namespace qel
