#pragma once
// The Book of Cogs' spells that act on units and spell bars: Recall calls
// the device's wendrel onto it (ending the turn when the wendrel is sinking
// below the water floor); the Calling Bell pulls the unit it hits onto the
// first recall device; Redo ends every cooldown and refills every bar but
// Redo itself; Blast from the Past allows one shot in flight per seat and
// carries no damage through its first step. The familiar charge charges the
// caster's familiar.

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"
#include "spells/effects/OneShotSpell.h"

namespace qel {

class Recall : public OneShotSpell {
protected:
    void effect(Projectile& p) override;
};

class Redo : public OneShotSpell {
protected:
    void effect(Projectile& p) override;
};

class FamiliarCharge : public OneShotSpell {
protected:
    void effect(Projectile& p) override;
};

class CallingBell : public ProjectileBehavior {
public:
    static constexpr int EXEMPT[2] = {37, 12};
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

class BlastFromThePast : public ProjectileBehavior {
public:
    static constexpr const char* GROUP = "blast_from_the_past";
    // The seat a shot counts against: its wendrel owner's, else its minion
    // owner's, else -1.
    static int seat_of(const Projectile& p);
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

private:
    SpellPtr _real;
};

}  // namespace qel
