#pragma once
// A bit of clockwork that blows up through the host once it has come to rest
// (or skidded about long enough). Its bounce puffs are drawing only.

#include "combat/ProjectileBehavior.h"
#include "spells/AgeMachine.h"

namespace qel {

class MechanicalBitBehavior : public ProjectileBehavior {
public:
    void tick(Projectile& p, double delta) override;
    void on_bounce(Projectile& p, Point2 at) override;

    int age() const { return _age.age; }
    void set_age(int age) { _age.age = age; }

private:
    AgeMachine _age;
};

}  // namespace qel
