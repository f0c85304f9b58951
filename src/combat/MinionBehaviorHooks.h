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
};

}  // namespace qel
