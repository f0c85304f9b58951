#pragma once
// The match's own answers to what its units and start-up ask of its rules.
// A minion's fire and cancelled aim go the way a wendrel's do: the cast
// dispatch carries out the picked spell for the seat whose turn it is, and a
// cancel hands the turn back to its MOVE phase with the pick forgotten. A
// minion's exploding death shows the imp blast of the minion behaviours.
// Undead monkeys hop when the match's map events send zombie monkeys. A
// wendrel under the water floor is offered its Gate once the tick's work is
// done. Watchers known when the match starts get their snapshot then.

#include "match/MatchRuleHooks.h"

namespace qel {

class MatchCombat;

class StandardRuleHooks : public MatchRuleHooks {
public:
    // The combat side of the same match: the imp blast and the map events are its.
    explicit StandardRuleHooks(MatchCombat& combat) : _combat(combat) {}

    void minion_fired(Game& g, Creature& c, Vec2 start, Vec2 direction, double power) override;
    void minion_aim_cancelled(Game& g, Creature& c) override;
    void minion_exploded(Game& g, Vec2 at, int hp, Creature& c) override;
    bool zombie_monkeys(const Game& g) const override;
    void auto_select_gate(Game& g) override;
    void send_snapshots(Game& g) override;

private:
    MatchCombat& _combat;
};

}  // namespace qel
