#pragma once
// The void bomb's collapse: 30 steps before its fused bomb blows, it throws
// every unit within 192 px toward the bomb so that they arrive just before
// the blast, and holds the bomb still from then on.

#include "combat/ProjectileBehavior.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class CollapseRing;

class VoidBombCollapse : public ProjectileBehavior {
public:
    static constexpr double REACH = 192.0;
    static constexpr int COLLAPSE_TICKS = 30;
    static constexpr double ARRIVE_TICKS = 22.0;
    static constexpr double MIN_PULL = 4.0;

    bool _collapsed = false;
    ObjectRef<CollapseRing> _ring;

    void tick(Projectile& p, double delta) override;
    void stuck_tick(Projectile& p) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

private:
    void _check(Projectile& p);
    void _collapse(Projectile& p);
};

}  // namespace qel
