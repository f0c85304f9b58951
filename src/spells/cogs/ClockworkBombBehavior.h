#pragma once
// A wind-up bomb: it bounces until the age machine settles it, sits in the
// land as its picture, counts turn starts of any seat down from a number the
// turn counter sets, and then bursts into five bits and explodes. A static
// field pauses the count.
//
// A fused record is held stuck by the host without being ticked; the bomb
// then catches its age up on the host's stuck steps, step for step with the
// shot's own step count, so it settles on the first stuck step after its age
// passes 200.

#include <cstdint>

#include "combat/ProjectileBehavior.h"
#include "platform/scene/ObjectRef.h"
#include "spells/AgeMachine.h"

namespace qel {

class ClockworkBombBehavior : public ProjectileBehavior {
public:
    static constexpr int BITS = 5;

    // (1 + 3t) mod (5P) + P turn starts, t the turn number, P the seats (at least 1).
    static int countdown(int turn_number, int seats);

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void on_bounce(Projectile& p, Point2 at) override;
    void stuck_tick(Projectile& p) override;
    void on_turn_start(int seat);

    int turns_left = 0;
    int age() const { return _age.age; }
    void set_age(int age) { _age.age = age; }
    bool settled() const { return _settled; }

private:
    void _settle(Projectile& p);
    void _burst(Projectile& p);

    AgeMachine _age;
    bool _settled = false;
    bool _counted = false;
    int64_t _rest_tick = -1;
    ObjectRef<Projectile> _self;
};

}  // namespace qel
