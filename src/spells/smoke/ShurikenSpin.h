#pragma once
// A thrown star: the host flies it by its record's rules; the behaviour
// only spins its picture 0.55 rad a step and ends it without a blast after
// 70 of its own steps.

#include "combat/ProjectileBehavior.h"

namespace qel {

class ShurikenSpin : public ProjectileBehavior {
public:
    static constexpr double SPIN = 0.55;
    static constexpr int LIFE = 70;

    ShurikenSpin() { spins_sprite = true; }
    void tick(Projectile& p, double delta) override;

    double spin = 0.0;
    int steps = 0;
};

}  // namespace qel
