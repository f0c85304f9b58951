#pragma once
// The energiser rule: a wendrel's shot grows with each "energiser" buff its
// seat holds. Shots that take it fly with a strengthened copy of their
// record; the very record comes back when nothing boosts it.

#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class Energiser {
public:
    static constexpr const char* BUFF = "energiser";
    // Buffs counted at most: a hotfixed stack cannot overflow the record.
    static constexpr int MAX_BUFFS = 64;

    // For n buffs: damage_max + 5n, damage_min + (5 n damage_min) / damage_max
    // (whole, only when damage_max > 0), explosion_radius + 5n, knockback + 16n.
    static SpellPtr boosted(const SpellPtr& record, const Combat* game, const UnitRef& caster);
    // The same rule for a known count (n <= 0: the very record).
    static SpellPtr boosted_by(const SpellPtr& record, int n);
};

}  // namespace qel
