#pragma once
// On its blast a sylph arrow sheds two shards.

#include "combat/ProjectileBehavior.h"

namespace qel {

class SylphArrowBehavior : public ProjectileBehavior {
public:
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
