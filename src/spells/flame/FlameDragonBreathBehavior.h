#pragma once
// The flame dragon's breath: held at the mouth for 20 steps, then flies; its
// blast throws a fixed ring of fifteen burning drops that may stick as mines.

#include "combat/ProjectileBehavior.h"
#include "spells/BreathHold.h"

namespace qel {

class FlameDragonBreathBehavior : public ProjectileBehavior {
public:
    static constexpr int DROPS = 15;

    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

private:
    BreathHold _hold;
};

}  // namespace qel
