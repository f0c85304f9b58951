/*
 * Each entry is a clock for one seat, and the tick turns its stored time into drain steps that
 * move hit points from the seat's creatures to its player. An entry lives until a step drains
 * nothing: the owner is gone, dead or full, or has no living creature. The clock is looked up
 * again by owner after each step, so no iterator is held across the damage a step deals.
 */
#include "combat/DarkDefences.h"

#include <algorithm>
#include <bit>

#include "combat/Combat.h"
#include "platform/scene/ObjectRef.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

void DarkDefences::add(int seat) {
    if (!has(seat)) entries.push_back(Entry{seat, 0.0});
}

bool DarkDefences::has(int seat) const {
    return std::any_of(entries.begin(), entries.end(), [seat](const Entry& e) { return e.owner == seat; });
}

void DarkDefences::_tick_dark_defences(Combat& combat, double delta) {
    // The walk runs over a copy because an erase in the loop would invalidate iterators into
    // entries; a snapshot only supplies the owner to look up.
    const std::vector<Entry> copy = entries;
    for (const Entry& snapshot : copy) {
        auto find = [&]() {
            return std::find_if(entries.begin(), entries.end(),
                                [&](const Entry& e) { return e.owner == snapshot.owner; });
        };
        auto it = find();
        if (it == entries.end()) continue;
        it->accum += delta;
        while (it->accum >= DARK_DEFENCES_TICK) {
            it->accum -= DARK_DEFENCES_TICK;
            if (!_drain_minions_once(combat, it->owner)) {
                entries.erase(it);
                break;
            }
            it = find();
            if (it == entries.end()) break;
        }
    }
}

bool DarkDefences::_drain_minions_once(Combat& combat, int owner) {
    UnitMatch& m = combat.match();
    if (owner < 0 || owner >= m.seat_count() || m.player_dead(owner)) return false;
    Player* w = m.player(owner);
    if (!w) return false;
    std::vector<ObjectRef<Creature>> minions;
    // Creatures are gathered as references first and tested again at use, so damage to one cannot
    // disturb the walk over the rest.
    for (Creature* c : combat.creatures())
        if (c && c->owner_player_index == owner && c->creature_hp > 0) minions.emplace_back(c);
    bool drained = false;
    for (const auto& ref : minions) {
        Creature* c = ref.get();
        if (!c || c->creature_hp <= 0) continue;
        // Fullness is tested before each point: an owner two points short with five creatures
        // takes one point from the first two only.
        if (w->hp >= w->MAX_HP) break;
        w->heal(1);
        c->take_damage(1);
        drained = true;
    }
    return drained;
}

std::vector<int64_t> DarkDefences::hash_entries() const {
    std::vector<int64_t> out{static_cast<int64_t>(entries.size())};
    for (const Entry& e : entries) out.insert(out.end(), {e.owner, std::bit_cast<int64_t>(e.accum)});
    return out;
}

}  // namespace qel
