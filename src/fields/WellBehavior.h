#pragma once
// The gravity well shot leaves a well where it blows up.

#include "combat/ProjectileBehavior.h"

namespace qel {

class WellBehavior : public ProjectileBehavior {
public:
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
