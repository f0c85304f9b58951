#pragma once
// Entangle: the bundle spins as it flies; where it bursts, the nearest unit
// in reach of any side (a wendrel before a minion on equal distances; the
// tree, dead seats and the already entangled passed over) is wrapped in a
// vine.

#include "combat/ProjectileBehavior.h"

namespace qel {

class EntangleBehavior : public ProjectileBehavior {
public:
    static constexpr int EXEMPT_STATE = 12;
    static constexpr double SPIN_PER_TICK = -2000.0 / 65536.0 * 6.283185307179586476925286766559;

    EntangleBehavior() { spins_sprite = true; }
    double spin = 0.0;

    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

}  // namespace qel
