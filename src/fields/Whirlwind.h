#pragma once
// The sweep both hurricanes share: every 15 steps units are sucked toward
// the centre's column and thrown up, and flying shots are blown outward and
// down. Forces are in sixteenths of a pixel per step.

#include "combat/Point2.h"
#include "combat/UnitRef.h"

namespace qel {

class Combat;
class Projectile;

class Whirlwind {
public:
    static constexpr int LIFETIME_TICKS = 250;
    static constexpr int SWEEP_PERIOD = 15;
    static constexpr int SWEEP_PHASE = 1;
    static constexpr double REACH = 256.0;
    static constexpr double ENTITY_FORCE = 64.0;
    static constexpr double PROJECTILE_FORCE = 128.0;
    static constexpr double FALLOFF_START = 128.0;
    static constexpr double FALLOFF_NUMERATOR = 8192.0;
    static constexpr double MIN_D = 4.0;
    static constexpr double MAX_D = 512.0;
    static constexpr double FLAT_LIFT = 8.0;
    static constexpr int SCATTER_UNTIL_AGE = 100;
    static constexpr double SIDE_THRESHOLD = 64.0;
    static constexpr double FORCE_SCALE = 1.0 / 16.0;

    static bool sweep_due(int64_t age) { return age % SWEEP_PERIOD == SWEEP_PHASE; }
    // One sweep round the centre; `skip` is left out (a wendrel caster only
    // when `skip_minion` is false). With `puffs`, a storm puff at each pushed
    // unit's feet, its x offset drawn from the shared sequence.
    static void sweep(Combat& combat, const Projectile& self, Point2 centre, int64_t age, const UnitRef& skip,
                      bool skip_minion, bool puffs);
    // True when the unit was pushed.
    static bool push_unit(Combat& combat, const UnitRef& unit, Point2 centre, int64_t age, bool puffs);
    static void push_shot(Projectile& p, Point2 centre);
};

}  // namespace qel
