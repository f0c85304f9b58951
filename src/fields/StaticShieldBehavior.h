#pragma once
// The static shield: on its shot's first step it puts a static field on the
// caster that follows the caster and ends at the caster's third turn start;
// the shot itself ends without a blast.

#include "combat/ProjectileBehavior.h"

namespace qel {

class StaticShieldBehavior : public ProjectileBehavior {
public:
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
};

}  // namespace qel
