#pragma once
// The hop of the void pulls: a unit sent over a displacement s in T steps of
// 1/50 s under the gravity of 0.25 px per step² starts with velocity
// (sx / T, sy / T - 0.25 * T / 2), given through its apply_knockback as
// direction and strength, so it lands about s further on after T steps.

#include "combat/Point2.h"
#include "combat/UnitRef.h"

namespace qel {

class Hop {
public:
    static constexpr double UNIT_GRAVITY = 0.25;

    static Point2 velocity(Point2 s, double steps) {
        return Point2{s.x / steps, s.y / steps - UNIT_GRAVITY * steps / 2.0};
    }
    // False when the unit has no knockback to take it.
    static bool send(const UnitRef& unit, Point2 s, double steps);
};

}  // namespace qel
