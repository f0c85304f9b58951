#pragma once
// The age that ends a bouncing shot once it has come to rest or skidded about
// long enough: one a step up to a freeze, five more for every skid, and a
// jump to the end value on a resting touch of an old shot. Each behaviour
// that settles this way keeps its own machine and its own end action; the
// constants are the same in every one of them.

#include <cmath>
#include <cstdint>

namespace qel {

class AgeMachine {
public:
    static constexpr int AGE_FREEZE = 250;
    static constexpr int AGE_DETONATE = 300;
    static constexpr int AGE_REST_DETONATE = 200;
    static constexpr int SKID_AGE_COST = 5;
    static constexpr double SLOW_TANGENT = 0.5;

    // One step: the age starts from the shot's step count and then grows
    // while it is at most the freeze. True when the end action is due.
    bool step(int64_t tick_count) {
        if (age == -1) age = static_cast<int>(tick_count);
        else if (age <= AGE_FREEZE) ++age;
        return age >= AGE_DETONATE;
    }
    static bool resting(double v_t) { return std::fabs(v_t) < SLOW_TANGENT; }
    // One bounce, with the incoming speed along the surface. True for a skid.
    bool bounce(double v_t) {
        if (resting(v_t)) {
            if (age > AGE_REST_DETONATE) age = AGE_DETONATE;
            return false;
        }
        age += SKID_AGE_COST;
        return true;
    }

    int age = -1;
};

}  // namespace qel
