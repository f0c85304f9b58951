#pragma once
// A small crater a behaviour bites into the land, after which every unit
// re-checks its footing, so one whose support went falls.

#include "combat/Point2.h"

namespace qel {

class Combat;

class TerrainBite {
public:
    // Nothing without a game or a terrain to dig. True when it dug.
    static bool crater(Combat* game, Point2 at, double radius);
    // Every valid wendrel's and minion's mover re-checks its footing.
    static void recheck_footing(Combat& game);
};

}  // namespace qel
