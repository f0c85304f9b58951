#pragma once
// The cuckoo clock's blast throws a ring of four clockwork bits and lets a
// cuckoo bird fly to its caster.

#include "combat/ProjectileBehavior.h"

namespace qel {

class CuckooClockBehavior : public ProjectileBehavior {
public:
    static constexpr int BITS = 4;

    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
