#pragma once
// On its blast an ice ball breaks into ten fragments.

#include "combat/ProjectileBehavior.h"

namespace qel {

class IceBallBehavior : public ProjectileBehavior {
public:
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
