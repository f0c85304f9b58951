#pragma once
// The host side of minion behaviours: attaching the summon record's
// behaviour to a new minion, waking every child of a seat's units that
// offers the owner's turn start (minions in list order, then the wendrel),
// and the arcane burst that answers a minion's own explosion.

#include "combat/Point2.h"
#include "core/Spell.h"

namespace qel {

class Combat;
class Creature;

class MinionBehaviors {
public:
    explicit MinionBehaviors(Combat& combat) : _combat(combat) {}

    // True when a behaviour was attached.
    bool _attach_creature_behavior(Creature& creature, const Spell& spell);
    // The number of hooks called.
    int _rearm_creature_behaviors(int player_index);
    // Every minion's behaviour steps one tick, minions in list order.
    void step(double delta);
    void _on_creature_exploded(Point2 pos, int hp, Creature* creature);

private:
    Combat& _combat;
};

}  // namespace qel
