#pragma once
// The unit whose body holds a world point, as a handle: the unit mask's
// answer (first valid wendrel not marked dead, else minion) mapped back to
// the unit that owns that body.

#include "combat/Point2.h"
#include "combat/UnitRef.h"

namespace qel {

class Combat;

class UnitPick {
public:
    static UnitRef unit_at(Combat& game, Point2 at);
};

}  // namespace qel
