#pragma once
// The flame form's rules inside a blast, installed once at start-up by the
// library that owns them; unset, a blast plays as one without the form.

#include "combat/Point2.h"
#include "core/Spell.h"

namespace qel {

class Combat;
class Projectile;
class UnitRef;

struct FlameHooks {
    // The record the owner's Harpy widens (a copy), or null for the record itself.
    static inline SpellPtr (*harpy_boost)(Combat& game, const Spell& spell, const UnitRef& owner) = nullptr;
    // Globs a flame-form blast throws, before any damage.
    static inline void (*blast_extras)(Combat& game, const Spell& spell, Point2 at, const UnitRef& owner,
                                       Projectile& shot) = nullptr;
    // True when the fire spell spares the unit (a flame-form unit may be healed first).
    static inline bool (*fire_immune)(Combat& game, const UnitRef& unit, const Spell& spell, int damage) = nullptr;
};

}  // namespace qel
