#pragma once
// A breath shot waits at the caster's mouth for its first 20 steps: each of
// steps 1 to 19 starts from the start point with a slight lift that the
// host's gravity cancels, and step 20 gives back the launch velocity.

#include "combat/Point2.h"

namespace qel {

class Projectile;

class BreathHold {
public:
    static constexpr int HOLD_STEPS = 20;
    static constexpr double LIFT = -0.25;

    void step(Projectile& p);
    int held() const { return _h; }

private:
    int _h = 0;
    Point2 _velocity;
    Point2 _start;
};

}  // namespace qel
