/*
 * Turns a fire spell into a stronger copy for one unit. boosted chains the stages: applies picks
 * the spell, steps turns the side's charge into a count, and boost builds the copy. Nothing is
 * kept between calls.
 */
#include "forms/HarpyFlame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/Combat.h"
#include "combat/UnitRef.h"
#include "platform/log/Log.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// A record's real value cut toward zero, held inside the int range.
int whole(double v) {
    // NaN and the infinities become 0, since casting them to int is undefined.
    if (!std::isfinite(v)) return 0;
    // Half the int range, so the difference of two such values still fits an int.
    v = std::clamp(v, static_cast<double>(std::numeric_limits<int>::min() / 2),
                   static_cast<double>(std::numeric_limits<int>::max() / 2));
    return static_cast<int>(v);
}

}  // namespace

// The particle type decides first: a positive type other than 14 is refused even when the spell id
// is listed. The ids count only for types of 0 or less.
bool HarpyFlame::applies(const Spell* spell) {
    if (!spell) return false;
    if (spell->original_particle_type == FRAGMENT_TYPE) return true;
    if (spell->original_particle_type > 0) return false;
    return std::find(std::begin(SPELL_IDS), std::end(SPELL_IDS), spell->spell_id) != std::end(SPELL_IDS);
}

int HarpyFlame::steps(const Combat* game, const UnitRef& unit) {
    if (!game || !unit.alive() || !game->_familiars_on()) return 0;
    const int level = game->_familiar_level(unit.seat(), HARPY);
    return std::clamp(level / 20, 0, MAX_STEPS);
}

int HarpyFlame::radius(int r, int n) { return r + (n * r) / 5; }

int HarpyFlame::damage(int d, int n) { return d + (n * d) / 10; }

// The offset is taken off before widening and put back after, so it does not grow. Radius 50 with
// offset 10 and n = 2: 40 becomes 56, stored as 66, with a dig of 37.
SpellPtr HarpyFlame::boost(const Spell& spell, int n) {
    if (n <= 0) return nullptr;
    const int shift = whole(spell.blast_offset_y);
    const int r0 = whole(spell.explosion_radius) - shift;
    const int r1 = radius(r0, n);
    if (r1 + shift <= 0) {
        Log::warn("Harpy Flame: ", spell.spell_name, " has no blast to widen (radius ", r1 + shift,
                  "); it stays unboosted");
        return nullptr;
    }
    auto copy = std::make_shared<Spell>(spell);
    copy->explosion_radius = r1 + shift;
    const int dig = std::max(16, (r1 * 2) / 3);
    // Stored as a share of the new radius, which the check above keeps over 0.
    copy->terrain_dig_scale = static_cast<double>(dig) / static_cast<double>(r1 + shift);
    copy->full_terrain_radius = false;
    const int d0 = spell.damage_max;
    const int d1 = damage(d0, n);
    copy->damage_max = d1;
    // A minimum equal to the maximum, or half of it, is taken anew from the boosted maximum, so
    // rounding cannot break the relation. For 12 to 25 at n = 1 this gives 13 to 27, where plain
    // scaling would give 12.
    if (spell.damage_min == d0) copy->damage_min = d1;
    else if (spell.damage_min == d0 / 2) copy->damage_min = d1 / 2;
    else if (d0 > 0) copy->damage_min = static_cast<int>(int64_t{spell.damage_min} * d1 / d0);
    return copy;
}

SpellPtr HarpyFlame::boosted(const Spell& spell, const Combat* game, const UnitRef& unit) {
    if (!applies(&spell)) return nullptr;
    return boost(spell, steps(game, unit));
}

}  // namespace qel
