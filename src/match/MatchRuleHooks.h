#pragma once
// Rules of the match that its units, minions and start-up ask for and that
// the match's own rule code answers: a minion's cast, its cancelled aim and
// its exploding death, whether zombie monkeys hop, the Gate offered to a sunk
// wendrel, and the snapshots for watchers known at start-up. The composition root binds the
// answer; every peer asks them at the same points of the tick.

#include "core/Vec2.h"

namespace qel {

class Creature;
class Game;

class MatchRuleHooks {
public:
    virtual ~MatchRuleHooks() = default;
    virtual void minion_fired(Game& g, Creature& c, Vec2 start, Vec2 direction, double power) = 0;
    virtual void minion_aim_cancelled(Game& g, Creature& c) = 0;
    virtual void minion_exploded(Game& g, Vec2 at, int hp, Creature& c) = 0;
    virtual bool zombie_monkeys(const Game& g) const = 0;
    // The Gate offered by itself once a tick's work is done (a sunk wendrel).
    virtual void auto_select_gate(Game& g) = 0;
    // Start-up: the watchers that asked before the match began get their snapshot.
    virtual void send_snapshots(Game& g) = 0;
};

}  // namespace qel
