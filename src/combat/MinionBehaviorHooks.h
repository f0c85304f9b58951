#pragma once
// The two hooks a minion behaviour object (its minion's child named
// "CreatureBehavior") may offer the match: the owner's turn start and the
// minion's death. Defaults do nothing.

namespace qel {

class MinionBehaviorHooks {
public:
    virtual ~MinionBehaviorHooks() = default;
    virtual void on_owner_turn_start() {}
    virtual void on_death() {}
    // One controller tick of game time, inside the combat's step (behaviours
    // with a 50 Hz rule keep their own accumulator over it).
    virtual void on_fixed_step(double delta) { (void)delta; }
};

}  // namespace qel
