#pragma once
// The black hole shot leaves a black hole where it blows up.

#include "combat/ProjectileBehavior.h"

namespace qel {

class BlackHoleBehavior : public ProjectileBehavior {
public:
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
