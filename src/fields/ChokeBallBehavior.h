#pragma once
// The choke ball leaves a choke cloud 24 px above where it blew up.

#include "combat/ProjectileBehavior.h"

namespace qel {

class ChokeBallBehavior : public ProjectileBehavior {
public:
    static constexpr double LIFT = 24.0;
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
