#pragma once
// The spirit hurricane: a whirlwind that stands where its caster stood at
// its first step; a minion caster is consumed by it. It sweeps every 15
// steps for 250 and explodes at age 251; a missing caster does not end it.

#include "combat/Point2.h"
#include "combat/ProjectileBehavior.h"

namespace qel {

class SpiritHurricaneBehavior : public ProjectileBehavior {
public:
    Point2 _centre = Point2::none();

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

private:
    bool _caster_counted = true;
};

}  // namespace qel
