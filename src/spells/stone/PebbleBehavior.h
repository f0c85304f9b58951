#pragma once
// A pebble that chips a 16-px crater at every bounce and crumbles away with
// no blast once it has come to rest or skidded about long enough.

#include "combat/ProjectileBehavior.h"
#include "spells/AgeMachine.h"

namespace qel {

class PebbleBehavior : public ProjectileBehavior {
public:
    static constexpr double CHIP_RADIUS = 16.0;

    void tick(Projectile& p, double delta) override;
    void on_bounce(Projectile& p, Point2 at) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

    int age() const { return _age.age; }
    void set_age(int age) { _age.age = age; }

private:
    AgeMachine _age;
};

}  // namespace qel
