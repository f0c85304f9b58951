#pragma once
// The child shots an exploding spell scatters. Each pattern turns a child's
// index into a launch angle and power, and some into a velocity that
// replaces the launched one; the draws come from the shared per-tick
// sequence, a fixed number per child and pattern (RANDOM_UPWARD 2,
// RANDOM_SCATTER 1, INHERIT_SOFT 2, UNIFORM_BURST 1, the others none), so
// every peer makes the same children with the same bits. BRINE_RING works
// in sixteenths of a pixel with arithmetic right shifts.

#include <functional>

#include "combat/Point2.h"
#include "core/ScatterPattern.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class SecondaryShots {
public:
    // Children of one blast at most: a record asking for more is capped (one line).
    static constexpr int MAX_SECONDARY_COUNT = 64;

    struct Launch {
        double angle = 0.0;
        double power = 0.0;
        bool sets_velocity = false;
        double vx = 0.0;
        double vy = 0.0;
    };
    // `draw(p, q)` is one draw of the shared sequence in [p, q].
    static Launch scatter(ScatterPattern pattern, int i, int n, Point2 parent_velocity, double child_speed,
                          const std::function<double(double, double)>& draw);
    static int count_of(const Spell& spell);

    explicit SecondaryShots(Combat& combat) : _combat(combat) {}

    // The number of children made.
    int _spawn_secondary_projectiles(Point2 explosion_pos, const Spell& spell, Point2 parent_velocity);

private:
    Combat& _combat;
};

}  // namespace qel
