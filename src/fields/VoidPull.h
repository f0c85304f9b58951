#pragma once
// What the black hole and the well share: the bend of flying shots toward
// the centre at every step, the units a turn start reaches, and the hop
// toward the centre.

#include <vector>

#include "combat/Point2.h"
#include "combat/UnitRef.h"

namespace qel {

class Combat;

class VoidPull {
public:
    static constexpr double MIN_BEND = 4.0;
    static constexpr double MIN_HOP = 12.0;
    static constexpr double HOP_MARGIN = 8.0;

    // 4 <= dist < reach: velocity grows by pull * (1 - dist / reach) toward the centre.
    static void bend(Combat& combat, Point2 centre, double reach, double pull);
    // Wendrels of living seats (seat order), then minions (list order), none under water.
    static std::vector<UnitRef> units(Combat& combat);
    // 12 <= dist < reach: a hop of min(hop, dist - 8) toward the centre over `steps`.
    static void pull_units(Combat& combat, Point2 centre, double reach, double hop, double steps);
    // The pulls' turn count: true when the field ends at this turn start (its
    // owner is gone, or the owner's own turns reached the count).
    static bool owner_turn_ends(const UnitRef& owner, int seat, int& turn_count, int turns);
};

}  // namespace qel
