#pragma once
// The disruption shot sheds stone dust as it flies (drawing only, from its
// own generator) and on its blast starts five fragments on a 64 px circle.

#include "combat/ProjectileBehavior.h"
#include "platform/det/Pcg32.h"

namespace qel {

class DisruptionBehavior : public ProjectileBehavior {
public:
    static constexpr int FRAGMENTS = 5;

    DisruptionBehavior();
    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

    // The dust point of the last step (drawing only).
    Point2 last_dust;

private:
    Pcg32 _dust;
};

}  // namespace qel
