#pragma once
// The smoke bomb leaves a smoke cloud of 96 px for two of its owner's turns
// where it blew up.

#include "combat/ProjectileBehavior.h"

namespace qel {

class SmokeBombBehavior : public ProjectileBehavior {
public:
    static constexpr double RADIUS = 96.0;
    static constexpr int TURNS = 2;
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
