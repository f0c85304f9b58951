/*
 * Stores per-seat buffs, cooldowns and statuses in three ordered maps and counts them down one
 * turn at a time. The apply and set calls write records, the tick calls lower their counts and
 * drop those that reach zero, and the seat's row itself stays even when it becomes empty. The
 * encoders walk the same maps in the same order, empty rows included, so lookups here use find and
 * make no row by asking. Restoring builds a complete second set of tables and replaces the current
 * one only after the last record has passed its checks.
 */
#include "combat/SeatTables.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "units/Player.h"

namespace qel {

namespace {

// A text as its length, then its bytes packed eight to a word.
void add_text(std::vector<int64_t>& out, const std::string& s) {
    // The length keeps texts apart that would pack to the same words, such as one ending in zero
    // bytes. "abc" gives 3, then 0x636261; an empty text gives a lone 0.
    out.push_back(static_cast<int64_t>(s.size()));
    for (size_t i = 0; i < s.size(); i += 8) {
        // The first byte lands in the lowest bits by shifting, so the machine's own byte order
        // plays no part. The cast to unsigned char keeps a byte above 127 from spreading its sign
        // over the higher bytes.
        uint64_t w = 0;
        for (size_t k = 0; k < 8 && i + k < s.size(); ++k)
            w |= static_cast<uint64_t>(static_cast<unsigned char>(s[i + k])) << (8 * k);
        out.push_back(static_cast<int64_t>(w));
    }
}

// Seats of a snapshot are bounded: a peer's record never grows the tables without end.
constexpr int MAX_SEAT = 64;
// Most records one seat's row may hold in a snapshot; a row of exactly 4096 still passes.
constexpr size_t MAX_RECORDS = 4096;

}  // namespace

const std::vector<std::string>& SeatTables::SHARED_COOLDOWN_PATHS() {
    // Compared with resource_path as whole text, so a moved or renamed record must be changed here
    // too or it stops sharing.
    static const std::vector<std::string> paths = {"Spells/Book of Arcane/Spells/arcane_gate.json",
                                                   "Spells/Book of Smoke/Spells/smoke_step.json"};
    return paths;
}

// --- buffs -------------------------------------------------------------------------------

void SeatTables::_apply_buff(int seat, const std::string& type, int duration, int value) {
    // A type already present gets a second record with its own count; energiser_count relies on
    // this stacking.
    player_buffs[seat].push_back(Buff{type, duration, value});
}

void SeatTables::_tick_buffs(int seat, Player* wendrel) {
    // The shield comes before the lookup because a seat without a buff row returns early below.
    // The flag is cleared only on the tick that takes the count from 1 to 0; a count already at 0
    // leaves it alone.
    if (wendrel && wendrel->shield_turns_left > 0) {
        --wendrel->shield_turns_left;
        if (wendrel->shield_turns_left <= 0) wendrel->shield_absorbs_all = false;
    }
    auto it = player_buffs.find(seat);
    if (it == player_buffs.end()) return;
    std::vector<Buff> kept;
    for (Buff b : it->second) {
        // Counted down before the test: a buff of 2 stays with 1, a buff of 1 ends on this tick.
        --b.duration;
        if (b.duration > 0) kept.push_back(std::move(b));
    }
    it->second = std::move(kept);
}

int SeatTables::energiser_count(int seat) const {
    auto it = player_buffs.find(seat);
    if (it == player_buffs.end()) return 0;
    return static_cast<int>(
        std::count_if(it->second.begin(), it->second.end(), [](const Buff& b) { return b.type == ENERGISER; }));
}

// --- cooldowns ---------------------------------------------------------------------------

void SeatTables::_set_cooldown(int seat, const Spell& spell, int storm_cloud_level) {
    int turns = spell.cooldown_turns;
    // Each full 20 levels take one turn off: level 59 takes 2, level 100 takes 5. The clamp keeps
    // a negative level from lengthening the cooldown.
    if (spell.storm_cloud_cooldown) turns -= std::clamp(storm_cloud_level, 0, 100) / 20;
    auto& table = spell_cooldowns[seat];
    // Ready is stored as a missing key, which cooldown_left reads as 0. A cooldown of 3 at level
    // 60 comes to 0 and is erased here.
    if (turns <= 0) {
        table.erase(spell.resource_path);
        return;
    }
    table[spell.resource_path] = turns;
    // Every path of the group gets the count of the spell just cast, already reduced, whatever its
    // own record says.
    const auto& shared = SHARED_COOLDOWN_PATHS();
    if (std::find(shared.begin(), shared.end(), spell.resource_path) != shared.end())
        for (const std::string& key : shared) table[key] = turns;
}

void SeatTables::_tick_cooldowns(int seat) {
    auto it = spell_cooldowns.find(seat);
    if (it == spell_cooldowns.end()) return;
    // Lowering and erasing are two passes, since erasing inside the range loop would invalidate
    // its iterator.
    for (auto& [key, turns] : it->second) --turns;
    std::erase_if(it->second, [](const auto& e) { return e.second <= 0; });
}

bool SeatTables::_is_on_cooldown(int seat, const Spell& spell) const {
    return cooldown_left(seat, spell.resource_path) > 0;
}

int SeatTables::cooldown_left(int seat, const std::string& key) const {
    auto it = spell_cooldowns.find(seat);
    if (it == spell_cooldowns.end()) return 0;
    auto k = it->second.find(key);
    return k == it->second.end() ? 0 : k->second;
}

// Writes this one key; the sharing done by _set_cooldown does not apply here.
void SeatTables::put_cooldown(int seat, const std::string& key, int turns) {
    auto& table = spell_cooldowns[seat];
    if (turns <= 0) table.erase(key);
    else table[key] = turns;
}

// Removes the seats' rows as well, so the encoding counts no cooldown seats afterwards.
void SeatTables::clear_cooldowns() { spell_cooldowns.clear(); }

// --- statuses ----------------------------------------------------------------------------

void SeatTables::_apply_status_effect(int seat, const Spell& spell) {
    player_status_effects[seat].push_back(Status{spell.status_type, spell.status_duration_turns,
                                                 spell.status_damage_per_turn, spell.status_heal_per_turn});
}

bool SeatTables::_tick_status_effects(int seat, Player* wendrel) {
    auto it = player_status_effects.find(seat);
    if (it == player_status_effects.end()) return false;
    // Damage may end the wendrel; the records are copied so a change of the
    // table during a step cannot move them under the loop.
    std::vector<Status> records = it->second;
    std::vector<Status> kept;
    for (Status s : records) {
        // The effect comes before the count, so a status of duration 2 acts on two ticks. Without
        // a wendrel the records still count down.
        if (wendrel && s.damage_per_turn > 0) wendrel->take_damage(s.damage_per_turn);
        if (wendrel && s.heal_per_turn > 0) {
            wendrel->hp = std::min(wendrel->MAX_HP, wendrel->hp + s.heal_per_turn);
            wendrel->hp_changed.emit(wendrel->hp, wendrel->MAX_HP);
        }
        --s.duration;
        if (s.duration > 0) kept.push_back(s);
    }
    // The seat is looked up again because the iterator from the start may be stale if the table
    // changed during the loop.
    player_status_effects[seat] = std::move(kept);
    return true;
}

// Rows are emptied but not erased, and cooldowns are left running.
void SeatTables::on_sunk(int seat) {
    if (auto it = player_buffs.find(seat); it != player_buffs.end())
        std::erase_if(it->second, [](const Buff& b) { return b.type != ENERGISER; });
    if (auto it = player_status_effects.find(seat); it != player_status_effects.end()) it->second.clear();
}

// --- encoding ----------------------------------------------------------------------------

std::vector<int64_t> SeatTables::hash_entries() const {
    std::vector<int64_t> out;
    // Each map and each list is preceded by its size, so no two different states flatten to the
    // same numbers. One buff "ab" with duration 3 and value 5 on seat 2, and nothing else, gives
    // 1, 2, 1, 2, 0x6261, 3, 5, 0, 0.
    out.push_back(static_cast<int64_t>(player_buffs.size()));
    for (const auto& [seat, list] : player_buffs) {
        out.insert(out.end(), {seat, static_cast<int64_t>(list.size())});
        for (const Buff& b : list) {
            add_text(out, b.type);
            out.insert(out.end(), {b.duration, b.value});
        }
    }
    out.push_back(static_cast<int64_t>(spell_cooldowns.size()));
    for (const auto& [seat, table] : spell_cooldowns) {
        out.insert(out.end(), {seat, static_cast<int64_t>(table.size())});
        for (const auto& [key, turns] : table) {
            add_text(out, key);
            out.push_back(turns);
        }
    }
    out.push_back(static_cast<int64_t>(player_status_effects.size()));
    for (const auto& [seat, list] : player_status_effects) {
        out.insert(out.end(), {seat, static_cast<int64_t>(list.size())});
        for (const Status& s : list) out.insert(out.end(), {s.type, s.duration, s.damage_per_turn, s.heal_per_turn});
    }
    return out;
}

nlohmann::json SeatTables::snapshot() const {
    // Made as arrays from the start so that an empty table is written as [] and not as null, which
    // restore would refuse.
    nlohmann::json buffs = nlohmann::json::array(), cds = nlohmann::json::array(), sts = nlohmann::json::array();
    for (const auto& [seat, list] : player_buffs) {
        nlohmann::json l = nlohmann::json::array();
        for (const Buff& b : list) l.push_back({b.type, b.duration, b.value});
        buffs.push_back({seat, l});
    }
    for (const auto& [seat, table] : spell_cooldowns) {
        nlohmann::json l = nlohmann::json::array();
        for (const auto& [key, turns] : table) l.push_back({key, turns});
        cds.push_back({seat, l});
    }
    for (const auto& [seat, list] : player_status_effects) {
        nlohmann::json l = nlohmann::json::array();
        for (const Status& s : list) l.push_back({s.type, s.duration, s.damage_per_turn, s.heal_per_turn});
        sts.push_back({seat, l});
    }
    // The JSON library makes an object of this list because every element is a pair that begins
    // with a string.
    return {{"buffs", buffs}, {"cooldowns", cds}, {"statuses", sts}};
}

bool SeatTables::restore(const nlohmann::json& snap) {
    auto fail = [](const char* why) {
        Log::warn("COMBAT ", "seat tables snapshot refused: ", why);
        return false;
    };
    if (!snap.is_object()) return fail("not an object");
    const auto seat_rows = [&](const char* key, const nlohmann::json*& rows) {
        auto it = snap.find(key);
        // Bounds the number of rows; row_ok bounds the seat number itself to 0 through 63.
        if (it == snap.end() || !it->is_array() || it->size() > MAX_SEAT) return false;
        rows = &*it;
        return true;
    };
    const nlohmann::json *b = nullptr, *c = nullptr, *s = nullptr;
    if (!seat_rows("buffs", b) || !seat_rows("cooldowns", c) || !seat_rows("statuses", s))
        return fail("missing or oversized table");
    const auto row_ok = [](const nlohmann::json& r, size_t width) {
        if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() || !r[1].is_array()) return false;
        // Read at 64 bits before the range check, so a huge number cannot shrink into a valid
        // seat.
        const int64_t seat = r[0].get<int64_t>();
        if (seat < 0 || seat >= MAX_SEAT || r[1].size() > MAX_RECORDS) return false;
        for (const auto& e : r[1])
            if (!e.is_array() || e.size() != width) return false;
        return true;
    };
    SeatTables next;
    for (const auto& r : *b) {
        if (!row_ok(r, 3)) return fail("bad buff row");
        // A seat listed twice adds to the same list. For cooldowns, a repeated key keeps the later
        // count.
        auto& list = next.player_buffs[r[0].get<int>()];
        for (const auto& e : r[1]) {
            if (!e[0].is_string() || !e[1].is_number_integer() || !e[2].is_number_integer()) return fail("bad buff");
            list.push_back(Buff{e[0].get<std::string>(), e[1].get<int>(), e[2].get<int>()});
        }
    }
    for (const auto& r : *c) {
        if (!row_ok(r, 2)) return fail("bad cooldown row");
        auto& table = next.spell_cooldowns[r[0].get<int>()];
        for (const auto& e : r[1]) {
            // Zero is refused because the setters and the tick erase such a key instead of keeping
            // it.
            if (!e[0].is_string() || !e[1].is_number_integer() || e[1].get<int64_t>() <= 0) return fail("bad cooldown");
            table[e[0].get<std::string>()] = e[1].get<int>();
        }
    }
    for (const auto& r : *s) {
        if (!row_ok(r, 4)) return fail("bad status row");
        auto& list = next.player_status_effects[r[0].get<int>()];
        for (const auto& e : r[1]) {
            // Indexing up to 3 relies on row_ok having checked that every record has four fields.
            for (int k = 0; k < 4; ++k)
                if (!e[k].is_number_integer()) return fail("bad status");
            list.push_back(Status{e[0].get<int>(), e[1].get<int>(), e[2].get<int>(), e[3].get<int>()});
        }
    }
    *this = std::move(next);
    return true;
}

}  // namespace qel
