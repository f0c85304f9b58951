#pragma once
// The three per-seat records that outlive a cast: buffs, spell cooldowns and
// status effects. A seat's entry is made on first use and kept when the seat
// dies. Cooldowns are keyed by the spell record's path, which is the same
// text on every peer; the Gate and Smoke Step share one count. Everything is
// in ordered containers, so the canonical encoding (full state hash and the
// spectator snapshot) is the same on every machine.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Spell.h"

namespace qel {

class Player;

class SeatTables {
public:
    static constexpr int STATUS_NONE = 0;
    static constexpr int STATUS_FREEZE = 1;
    static constexpr int STATUS_BURN = 2;
    static constexpr int STATUS_ROOT = 3;
    static constexpr int STATUS_FLIGHT = 4;
    static constexpr int STATUS_INVULNERABLE = 5;
    static constexpr int STATUS_LICHDOM = 6;
    static constexpr const char* ENERGISER = "energiser";
    // Records starting one of these start all of them.
    static const std::vector<std::string>& SHARED_COOLDOWN_PATHS();

    struct Buff {
        std::string type;
        int duration = 0;
        int value = 0;
    };
    struct Status {
        int type = 0;
        int duration = 0;
        int damage_per_turn = 0;
        int heal_per_turn = 0;
    };

    std::map<int, std::vector<Buff>> player_buffs;
    std::map<int, std::map<std::string, int>> spell_cooldowns;
    std::map<int, std::vector<Status>> player_status_effects;

    void _apply_buff(int seat, const std::string& type, int duration, int value);
    // End of the seat's turn: the absorb-all shield's count, then the buffs.
    void _tick_buffs(int seat, Player* wendrel);
    int energiser_count(int seat) const;

    // `storm_cloud_level` is the seat's Storm Cloud familiar level when the
    // match has familiars, else 0.
    void _set_cooldown(int seat, const Spell& spell, int storm_cloud_level);
    void _tick_cooldowns(int seat);
    bool _is_on_cooldown(int seat, const Spell& spell) const;
    int cooldown_left(int seat, const std::string& key) const;
    // Cancel Flight's direct write of 1 for every Flight of the spellbook.
    void put_cooldown(int seat, const std::string& key, int turns);
    void clear_cooldowns();

    void _apply_status_effect(int seat, const Spell& spell);
    // Turn start of the seat: damage, heal, count down, in record order.
    // True when the seat has a status table (the win test runs after it).
    bool _tick_status_effects(int seat, Player* wendrel);
    // A sunk wendrel keeps only its energiser buffs and loses its statuses.
    void on_sunk(int seat);

    // Canonical encoding: seats ascending, records in order, keys in byte order.
    std::vector<int64_t> hash_entries() const;
    nlohmann::json snapshot() const;
    // Restores from a snapshot; a malformed one logs a line and keeps the tables.
    bool restore(const nlohmann::json& snap);
};

}  // namespace qel
