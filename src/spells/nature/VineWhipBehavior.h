#pragma once
// The vine whip: five cracks along the aim, one every 3 steps at 1 to 5 times
// the launch velocity from the caster (the anchor follows the caster), each
// a blast of the crack record; then the tip explodes with the whip's own
// record 17/3 launch velocities out.

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"

namespace qel {

class VineWhipBehavior : public ProjectileBehavior {
public:
    static constexpr int CRACK_EVERY = 3;
    static constexpr int CRACKS = 5;
    static constexpr int TIP = 17;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    int counter() const { return _counter; }

private:
    void _crack(Projectile& p, Point2 at);

    SpellPtr _crack_record;
    Point2 _shot;
    int _counter = 0;
};

}  // namespace qel
