/*
 * Turns a caster's buff count into a stronger spell record. Callers may get their own pointer
 * back, so the result must not be modified as if it were a fresh copy.
 */
#include "spells/effects/Energiser.h"

#include <algorithm>

#include "combat/Combat.h"
#include "platform/log/Log.h"

namespace qel {

SpellPtr Energiser::boosted(const SpellPtr& record, const Combat* game, const UnitRef& caster) {
    if (!record || !game || !caster.alive() || !caster.player()) return record;
    return boosted_by(record, game->_buff_count(caster.seat(), BUFF));
}

SpellPtr Energiser::boosted_by(const SpellPtr& record, int n) {
    if (!record || n <= 0) return record;
    if (n > MAX_BUFFS) {
        Log::warn("Energiser buffs cut from ", n, " to ", MAX_BUFFS);
        n = MAX_BUFFS;
    }
    // The boost goes on a copy because the original record is shared.
    auto copy = std::make_shared<Spell>(*record);
    const int64_t dmin = record->damage_min;
    const int64_t dmax = record->damage_max;
    // Two buffs on damage 20 to 40 give 20 + 10 * 20 / 40 = 25 to 50. The 64-bit sums are capped
    // before narrowing.
    if (dmax > 0) copy->damage_min = static_cast<int>(std::min<int64_t>(INT32_MAX, dmin + (5 * n * dmin) / dmax));
    copy->damage_max = static_cast<int>(std::min<int64_t>(INT32_MAX, dmax + 5 * n));
    copy->explosion_radius = record->explosion_radius + 5.0 * n;
    copy->knockback_force = record->knockback_force + 16.0 * n;
    return copy;
}

}  // namespace qel
