#pragma once
// The deluge: a cloud over the aimed column that rains a drop every 3 of its
// shot's steps for 91 steps, and stops when its caster has lost hit points
// since the rain began.

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"

namespace qel {

class DelugeBehavior : public ProjectileBehavior {
public:
    static constexpr int WINDOW = 90;
    static constexpr int EVERY = 3;
    static constexpr int SOUND_EVERY = 5;
    static constexpr int SOUND = 49;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

private:
    void _drop(Projectile& p);

    SpellPtr _child;
    int _baseline = -1;
};

}  // namespace qel
