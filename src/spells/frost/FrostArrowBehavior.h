#pragma once
// On its blast a frost arrow bursts into fifteen shards.

#include "combat/ProjectileBehavior.h"

namespace qel {

class FrostArrowBehavior : public ProjectileBehavior {
public:
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
