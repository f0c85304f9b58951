#pragma once
// The tether: where its shot blows up it binds the caster to the nearest
// unit the blast reaches, for two of the caster's turns (half of every hit
// on the caster then passes to that unit; the split and the count-down are
// the damage pipeline's and the upkeep's). On a tie the earlier unit wins:
// wendrels before minions, lower seats first.

#include "combat/ProjectileBehavior.h"
#include "combat/UnitRef.h"

namespace qel {

class Combat;

class TetherBehavior : public ProjectileBehavior {
public:
    static constexpr int TURNS = 2;

    void on_explode(Projectile& p, Point2 position, double radius) override;
    // The unit the tether takes; empty when the blast reaches none.
    static UnitRef nearest(Combat& combat, const UnitRef& caster, Point2 at, double radius);
};

}  // namespace qel
