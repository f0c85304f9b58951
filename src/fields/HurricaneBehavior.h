#pragma once
// The hurricane: a whirlwind centred on its caster (raised by half the
// caster's height) that moves with it for 250 steps, sweeping every 15 and
// leaving out the caster, with storm puffs drawn at every step. It explodes
// with its record's blast at age 251, or at once when its caster is gone.

#include "combat/ProjectileBehavior.h"

namespace qel {

class HurricaneBehavior : public ProjectileBehavior {
public:
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

private:
    void _puffs(Projectile& p, Point2 centre, int64_t age);
};

}  // namespace qel
