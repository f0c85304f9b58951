#pragma once
// The hotfix overlay on the shared spell records. A hotfix table
//   {"spells": {key: {field: value, ..., "first_round": n}}}
// changes int, real and flag fields of the records its keys name: a key is a
// catalogue id as decimal text or the content path of a record inside the
// spell folder ("Spells/Book of Flame/Spells/fireball.json"). Every change is
// remembered so the next table, or revert, first puts the shipped values back.
//
// Outside a match the overlay follows the lobby's table; a match applies the
// table of its game settings so every peer, and a replay, casts with the same
// values. Values of the wrong form, unknown fields and keys that name nothing
// are skipped. Main thread only.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/Spell.h"

namespace qel {

class Tuning {
public:
    // True while a match runs; tables that arrive meanwhile wait.
    static inline bool in_game = false;

    // Undoes the current overlay, then applies `table`.
    static void apply(const nlohmann::json& table);
    // Puts back every changed field and forgets the rounds and the table.
    static void revert();
    // The hotfixed first round of a spell, or `shipped` when there is none.
    static int first_round(int spell_id, int shipped);
    // The table as readable lines, "No hotfixes." when it holds none.
    static std::string describe(const nlohmann::json& table);
    // The last table applied (empty when none).
    static const nlohmann::json& applied();

    // A match starts: tables from the lobby wait until it ends. A local match
    // (`local`: no peers, no replay) whose settings hold no "tuning" records
    // the lobby's current table there, so its replay casts alike; then the
    // settings' table is applied (none: the shipped values).
    static void enter_match(nlohmann::json& settings, bool local, const nlohmann::json& lobby_table);
    // A match ends: once no match runs, the lobby's table applies again.
    static void leave_match(const nlohmann::json& lobby_table);

    // The record a spell key names, or null. The lobby client's /tune
    // command checks keys with it too.
    static SpellPtr _target(std::string_view key);
    // True when a hotfix may change the field of that name.
    static bool can_tune(std::string_view field);

private:
    static void _set_field(const SpellPtr& record, std::string_view name, const nlohmann::json& value);
};

}  // namespace qel
