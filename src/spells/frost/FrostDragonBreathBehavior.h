#pragma once
// The frost dragon's breath: held at the mouth for 20 steps, then flies; its
// blast bursts into fifteen ice fragments.

#include "combat/ProjectileBehavior.h"
#include "spells/BreathHold.h"

namespace qel {

class FrostDragonBreathBehavior : public ProjectileBehavior {
public:
    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

private:
    BreathHold _hold;
};

}  // namespace qel
