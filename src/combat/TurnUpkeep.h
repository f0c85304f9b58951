#pragma once
// The small per-turn changes at the opening of a seat's turn: the wendrel's
// form regeneration, fade, tether and sanctuary counts, then its minions'
// decay, undead rot and regeneration, in that order. Minions brought to 0 by
// the decay stay in the list until the match's next removal of the dead.

namespace qel {

class Combat;

class TurnUpkeep {
public:
    static void _turn_start_upkeep(Combat& combat, int seat);
    static void _tick_creature_decay(Combat& combat, int seat);
    static void _tick_undead_rot(Combat& combat, int seat);
    static void _tick_creature_regen(Combat& combat, int seat);
};

}  // namespace qel
