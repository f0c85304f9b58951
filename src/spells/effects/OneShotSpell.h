#pragma once
// A spell whose shot does one thing on its first step and is gone: it
// touches nothing (no overlap watch), never flies, blasts or digs; the first
// step marks it exploded, runs the effect and removes it silently. The
// caster (for a minion's spell, the minion) is the shot's owner.

#include "combat/ProjectileBehavior.h"

namespace qel {

class OneShotSpell : public ProjectileBehavior {
public:
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) final;

protected:
    virtual void effect(Projectile& p) = 0;
};

}  // namespace qel
