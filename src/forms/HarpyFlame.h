#pragma once
// The Harpy's boost of its side's fire blasts: every full 20 points of charge
// add a fifth to the blast radius and a tenth to the damage, the crater
// following at two thirds of the boosted radius. All in whole numbers; a
// boosted record is always a copy, the record itself never changes.

#include "core/Spell.h"

namespace qel {

class Combat;
class UnitRef;

class HarpyFlame {
public:
    static constexpr int HARPY = 0;
    static constexpr int FRAGMENT_TYPE = 14;
    static constexpr int SPELL_IDS[] = {12, 13, 14, 15, 17, 19};
    static constexpr int MAX_STEPS = 5;

    static bool applies(const Spell* spell);
    // Charge of the Harpy on the unit's side ÷ 20: 0 to 5.
    static int steps(const Combat* game, const UnitRef& unit);
    static int radius(int r, int n);
    static int damage(int d, int n);
    // The copy boosted by n steps; null when n is 0 or less, and when the
    // boosted radius plus offset is 0 or less (one logged line).
    static SpellPtr boost(const Spell& spell, int n);
    // The copy for the unit's side; null means the record itself is used.
    static SpellPtr boosted(const Spell& spell, const Combat* game, const UnitRef& unit);
};

}  // namespace qel
