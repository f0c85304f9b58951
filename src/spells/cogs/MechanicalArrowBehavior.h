#pragma once
// The mechanical arrow drops a clockwork bit every 50 steps of flight,
// weakens after step 200 and falls apart at step 250 into a ring of fifteen
// bits with a knockback blast of its own and no blast of its record.

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"
#include "platform/det/Pcg32.h"

namespace qel {

class MechanicalArrowBehavior : public ProjectileBehavior {
public:
    static constexpr int DROP_EVERY = 50;
    static constexpr int LAST_DROP = 200;
    static constexpr int FALLS_APART = 250;
    static constexpr int RING = 15;
    static constexpr double APART_RADIUS = 64.0;
    static constexpr int APART_SOUND = 25;
    static constexpr double APART_KNOCKBACK = 128.0;

    MechanicalArrowBehavior();
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

private:
    void _bit(Projectile& p, Point2 velocity);
    void _fall_apart(Projectile& p);

    SpellPtr _bit_record;
    bool _own_copy = false;
    Pcg32 _exhaust;
};

}  // namespace qel
