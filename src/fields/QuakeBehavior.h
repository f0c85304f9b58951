#pragma once
// The quake: for 250 steps of its invisible shot the arena shakes; every 15
// steps each unit standing on the ground is popped into the air with a small
// random sideways kick (6 right, 2 left) and each unit in a tower takes 2
// damage. It ends without a blast.
//
// The view's shake is kept as an additive offset of this quake, (j, -j)
// with j = -3 + (age mod 8), which a camera adds while the quake lives; it is
// zero once the quake is gone, however it left, so no offset outlives it.

#include "combat/Point2.h"
#include "combat/ProjectileBehavior.h"

namespace qel {

class QuakeBehavior : public ProjectileBehavior {
public:
    static constexpr int LIFE = 250;
    static constexpr int PULSE = 15;
    static constexpr int TOWER_DAMAGE = 2;
    static constexpr double POP_UP = 1.0;
    static constexpr double KICK_RIGHT = 6.0;
    static constexpr double KICK_LEFT = -2.0;

    int _age = 0;
    // The view offset this quake adds now.
    Point2 shake;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

private:
    void _pulse(Projectile& p);
};

}  // namespace qel
