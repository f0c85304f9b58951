#pragma once
// The static ball: where it blows up it leaves a standing static field that
// ends at its owner's second turn start after the blast.

#include "combat/ProjectileBehavior.h"

namespace qel {

class StaticBallBehavior : public ProjectileBehavior {
public:
    static constexpr int START_COUNT = 1;
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
