#pragma once
// The snowball bursts on its 50th step at the latest, into 45 flakes of its
// record's secondary spell thrown around its own velocity.

#include "combat/ProjectileBehavior.h"

namespace qel {

class SnowballBehavior : public ProjectileBehavior {
public:
    static constexpr int LIFETIME = 50;
    static constexpr int FLAKES = 45;

    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

    int steps() const { return _steps; }

private:
    int _steps = 0;
};

}  // namespace qel
