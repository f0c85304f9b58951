#pragma once
// Casts that throw no shot: Flight and its undoing, which let the turn go
// on, minion swallowing, which leaves an aura where each swallowed minion
// stood, and the dark defences cast.

#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class SpecialCasts {
public:
    static constexpr int FLIGHT_ID = 45;
    static constexpr int CANCEL_FLIGHT_ID = 152;

    explicit SpecialCasts(Combat& combat) : _combat(combat) {}

    // True when the unit took off.
    bool _cast_flight(int seat, const UnitRef& entity, const SpellPtr& spell);
    // `spellbook` is the seat's; `cancel` the Cancel Flight record (may be null).
    bool _cast_cancel_flight(int seat, const SpellList& spellbook, const SpellPtr& cancel);
    // The number of minions swallowed.
    int _swallow_all_minions(int seat, const SpellPtr& spell);
    void _cast_dark_defences(int seat, const Spell& spell);

private:
    Combat& _combat;
};

}  // namespace qel
