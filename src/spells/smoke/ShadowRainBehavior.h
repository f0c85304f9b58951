#pragma once
// The shadow rain stands at the aimed point and drops sixteen daggers from
// above the arena, one every 3 steps, each started so that it comes down
// within 120 px of the aimed x; then it ends.

#include "combat/ProjectileBehavior.h"

namespace qel {

class ShadowRainBehavior : public ProjectileBehavior {
public:
    static constexpr int DAGGERS = 16;
    static constexpr int EVERY = 3;
    static constexpr double SPREAD = 120.0;
    static constexpr double SIDE_SPEED = 3.0;
    static constexpr double START_Y = -160.0;
    static constexpr double START_SPEED = 7.0;
    static constexpr int MAX_FALL = 400;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    // Steps a body from START_Y at START_SPEED, gaining 0.25 a step, needs
    // to reach `y`; at most MAX_FALL, 0 when `y` is not below the start.
    static int fall_steps(double y);

    int thrown() const { return _thrown; }
    Point2 aimed() const { return _aim; }

private:
    void _dagger(Projectile& p);

    Point2 _aim;
    bool _placed = false;
    int _age = 0;
    int _thrown = 0;
};

}  // namespace qel
