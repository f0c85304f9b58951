#pragma once
// The scatter rock's blast throws seven pebbles in random directions.

#include "combat/ProjectileBehavior.h"

namespace qel {

class ScatterRockBehavior : public ProjectileBehavior {
public:
    static constexpr int PEBBLES = 7;
    static constexpr double SPEED = 8.0;

    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
