#pragma once
// On its blast the ice bomb throws its five heavy fragments, then four small ones.

#include "combat/ProjectileBehavior.h"

namespace qel {

class IceBombBehavior : public ProjectileBehavior {
public:
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
