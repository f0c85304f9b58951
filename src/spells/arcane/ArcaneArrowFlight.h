#pragma once
// A homing arcane arrow that flies itself: it falls while young, then steers
// toward its aimed point by at most 128/8192 of a turn a step, speeding up
// on course and easing to a slower speed off course (speeds in sixteenths of
// a pixel a step). With an owner it ages twice a step while young, so it
// starts steering on its 14th step.

#include "combat/ProjectileBehavior.h"

namespace qel {

class ArcaneArrowFlight : public ProjectileBehavior {
public:
    static constexpr int STEER_AGE_MIN = 25;
    static constexpr int STEER_AGE_MAX = 250;
    static constexpr int DOUBLE_AGE_BELOW = 25;
    static constexpr double OFF_COURSE = 1024.0;
    static constexpr double SLOW_SPEED = 100.0;
    static constexpr double FAST_SPEED = 150.0;
    static constexpr double ACCEL = 5.0;
    static constexpr double TURN_CAP = 128.0;
    static constexpr double GRAVITY = 0.25;
    static constexpr double UNITS = 8192.0;
    static constexpr int GRACE_STEPS = 13;
    static constexpr float LENS_RADIUS = 8.0f;
    static constexpr int LENS_Z = 6;
    static constexpr float TRAIL_RADIUS = 7.0f;
    static constexpr int TRAIL_STEP = 8;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    int age = 0;
    // Trail discs laid so far (drawing only).
    int trail_discs = 0;

private:
    void _steer(Projectile& p);
};

}  // namespace qel
