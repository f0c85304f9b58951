#pragma once
// What the combat side of the match controller needs of the match itself:
// the units' facade (seats, world, water, familiars), the minion side, the
// `creatures` list in creation order and the removal of one minion from it.
// The match controller implements it; so does the headless combat driver
// that the tests, the determinism probe and the benchmarks run on.

#include <vector>

namespace qel {

class Creature;
class MinionHost;
class UnitMatch;

class CombatHost {
public:
    virtual ~CombatHost() = default;
    virtual UnitMatch& unit_match() = 0;
    virtual MinionHost& minion_host() = 0;
    virtual const std::vector<Creature*>& creature_list() const = 0;
    // Takes the minion out of `creatures`, its mover out of the registry,
    // and frees it at the end of the frame.
    virtual void remove_creature(Creature& c) = 0;
    // The turn's resolution; the short one that hands the seat its turn back.
    virtual void start_resolve() = 0;
    virtual void start_resolve_non_terminal() = 0;
    // The minion the current seat plays, or null for its wendrel.
    virtual Creature* selected_creature() const = 0;
    // A dead selected minion's blast or removal hands the seat back to its wendrel.
    virtual void select_creature(Creature* c) = 0;
};

}  // namespace qel
