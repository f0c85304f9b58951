#pragma once
// On its blast the small ice bomb ball breaks into four fragments.

#include "combat/ProjectileBehavior.h"

namespace qel {

class IceBombBallBehavior : public ProjectileBehavior {
public:
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
