#pragma once
// What the emitters that hang over the arena for several of their caster's
// turns share: they never move by the host, take no overlap reports, hand
// the turn back once per burst and throw their children downward from where
// they hang. The match drives their bursts through begin_burst and finish.

#include "combat/PersistentEmitter.h"
#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"

namespace qel {

class OverheadEmitter : public ProjectileBehavior, public PersistentEmitter {
public:
    void begin_burst(int burst) override = 0;
    void finish() override {}

    bool released() const { return _released; }

protected:
    // Overlap reports off, at rest, the child record taken.
    void hang(Projectile& p, const SpellPtr& child);
    // release_persistent_emitter, once per burst.
    void release(Projectile& p);
    // A child of `record` at a point, thrown downward from the emitter and
    // announced; the caster's kill count copied when asked.
    Projectile* throw_child(Projectile& p, const SpellPtr& record, Point2 at, Point2 velocity, bool with_owner = true,
                            bool copies_kills = true);

    SpellPtr _child;
    bool _released = false;
};

}  // namespace qel
