#pragma once
// A ball of water: its blast throws 17 drops onward and upward, carrying on
// its motion; reaching the water under the arena it splashes, without a
// blast, into 40 drops thrown back up, tagged "skimmed".

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"

namespace qel {

class WaterBallBehavior : public ProjectileBehavior {
public:
    static constexpr int IMPACT_DROPS = 17;
    static constexpr int SPLASH_DROPS = 40;
    static constexpr double SPLASH_DEPTH = 32.0;
    static constexpr double SLOW_X = 1.0 / 16.0;
    static constexpr double UPWARD = 4.0;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    bool on_left_arena(Projectile& p) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

private:
    bool _splash_test(Projectile& p);
    void _splash(Projectile& p);

    SpellPtr _drop;
};

}  // namespace qel
