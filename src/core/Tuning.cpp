/*
 * Lays a table of hotfix values over the shared spell records and takes it off again. apply first
 * reverts, then resolves each spell key through _target and hands its fields to _set_field, which
 * saves the old value before writing the new one. Saved values, first rounds, the current table
 * and the count of running matches sit in one process-wide State without a lock. enter_match and
 * leave_match must come in pairs, since the lobby's table returns only when the count is back at
 * zero.
 */
#include "core/Tuning.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <variant>
#include <vector>

#include "core/Loadout.h"
#include "core/SpellFields.h"
#include "core/SpellLoader.h"
#include "core/SpellPath.h"
#include "platform/log/Log.h"

namespace qel {

using nlohmann::json;

namespace {

using Value = std::variant<int, double, bool>;

// The values one record had before its first change. The weak pointer lets a record be freed while
// hotfixed; revert then has nothing to restore and passes it by.
struct Changed {
    std::weak_ptr<Spell> record;
    const Spell* address = nullptr;  // compared for equality only
    std::vector<std::pair<const SpellField*, Value>> fields;
};

struct State {
    std::vector<Changed> orig;  // in order of first change
    std::map<int, int> rounds;
    json applied = json::object();
    // Matches under way in this process (tests run several side by side).
    int matches = 0;
};

State& state() {
    static State s;
    return s;
}

// A real outside the int range has no int value in C++, so it is clamped
// before it is truncated toward zero.
int to_int(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

int json_to_int(const json& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    // nlohmann counts unsigned values as integers too, so they are taken first: 2^63 read as
    // int64_t would turn negative and clamp to INT_MIN instead of INT_MAX.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        return u > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i > INT_MAX) return INT_MAX;
        if (i < INT_MIN) return INT_MIN;
        return static_cast<int>(i);
    }
    return to_int(v.get<double>());
}

// The whole key must be a decimal int: "12" gives 12, "12a" stops early and fails, "+12" is
// refused by from_chars. Eleven characters is the length of "-2147483648".
bool whole_number_key(std::string_view key, int& out) {
    if (key.empty() || key.size() > 11) return false;
    const char* first = key.data();
    const char* last = key.data() + key.size();
    auto res = std::from_chars(first, last, out);
    return res.ec == std::errc() && res.ptr == last;
}

std::string value_text(const json& v) {
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return v.dump();
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Whole reals print without a fraction, 3.0 as 3. The 1e15 limit keeps the cast inside
        // long long; larger ones go to to_chars.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
            return std::to_string(static_cast<long long>(d));
        }
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, d);
        return std::string(buf, res.ptr);
    }
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

Value read_member(const Spell& s, const SpellField& f) {
    if (auto p = std::get_if<int Spell::*>(&f.slot)) return s.**p;
    if (auto p = std::get_if<double Spell::*>(&f.slot)) return s.**p;
    return s.*std::get<bool Spell::*>(f.slot);
}

// The alternative in v must be the type of the slot, or std::get throws; _set_field builds it from
// the field's kind and revert passes back what read_member took.
void write_member(Spell& s, const SpellField& f, const Value& v) {
    if (auto p = std::get_if<int Spell::*>(&f.slot)) s.**p = std::get<int>(v);
    else if (auto p = std::get_if<double Spell::*>(&f.slot)) s.**p = std::get<double>(v);
    else s.*std::get<bool Spell::*>(f.slot) = std::get<bool>(v);
}

}  // namespace

bool Tuning::can_tune(std::string_view field) {
    const SpellField* f = SpellFields::find(field);
    return f && f->tunable;
}

SpellPtr Tuning::_target(std::string_view key) {
    int id;
    if (whole_number_key(key, id)) return Loadout::by_id(id);
    // Path keys come from the lobby: only records inside the spell folder.
    auto norm = SpellPath::normalise(key);
    if (!norm || !SpellPath::is_spell_record(*norm) || !SpellLoader::exists(*norm)) return nullptr;
    return SpellLoader::fetch(*norm);
}

void Tuning::_set_field(const SpellPtr& record, std::string_view name, const json& value) {
    const SpellField* f = SpellFields::find(name);
    if (!f || !f->tunable) return;
    if (!value.is_number() && !value.is_boolean()) return;
    State& s = state();
    Changed* entry = nullptr;
    for (Changed& c : s.orig) {
        // The address alone is not enough: a freed record's address can be reused by a new one, so
        // the weak pointer must still lead to this very record.
        if (c.address == record.get() && c.record.lock() == record) {
            entry = &c;
            break;
        }
    }
    if (!entry) {
        s.orig.push_back({record, record.get(), {}});
        entry = &s.orig.back();
    }
    bool remembered = false;
    for (const auto& [field, old] : entry->fields) {
        if (field == f) remembered = true;
    }
    // Only the first write saves a value. If an id key and a path key name the same record and set
    // a field from 10 to 20 and then 30, the list still holds 10 for revert.
    if (!remembered) entry->fields.emplace_back(f, read_member(*record, *f));

    Value v;
    switch (f->kind) {
        case SpellFieldKind::INT: v = json_to_int(value); break;
        case SpellFieldKind::REAL:
            v = value.is_boolean() ? (value.get<bool>() ? 1.0 : 0.0) : value.get<double>();
            break;
        default: v = value.is_boolean() ? value.get<bool>() : value.get<double>() != 0.0; break;
    }
    write_member(*record, *f, v);
}

void Tuning::apply(const json& table) {
    revert();
    if (!table.is_object()) return;
    State& s = state();
    s.applied = table;
    auto spells = table.find("spells");
    if (spells == table.end() || !spells->is_object()) return;
    for (auto it = spells->begin(); it != spells->end(); ++it) {
        const json& fields = it.value();
        if (!fields.is_object()) continue;
        int id;
        auto fr = fields.find("first_round");
        // Stored before the record is looked up, so an id without a record keeps its round too; a
        // path key fails the number test and gets none.
        if (fr != fields.end() && fr->is_number() && whole_number_key(it.key(), id)) s.rounds[id] = json_to_int(*fr);
        SpellPtr record = _target(it.key());
        if (!record) continue;
        for (auto f = fields.begin(); f != fields.end(); ++f) {
            if (f.key() != "first_round") _set_field(record, f.key(), f.value());
        }
    }
}

void Tuning::revert() {
    State& s = state();
    for (const Changed& c : s.orig) {
        SpellPtr record = c.record.lock();
        if (!record) continue;
        for (const auto& [field, old] : c.fields) write_member(*record, *field, old);
    }
    s.orig.clear();
    s.rounds.clear();
    s.applied = json::object();
}

int Tuning::first_round(int spell_id, int shipped) {
    auto it = state().rounds.find(spell_id);
    return it == state().rounds.end() ? shipped : it->second;
}

const json& Tuning::applied() { return state().applied; }

void Tuning::enter_match(json& settings, bool local, const json& lobby_table) {
    // Counted before settings are checked, so leave_match balances this call even when settings is
    // no object and the overlay stays as it was.
    ++state().matches;
    in_game = true;
    if (!settings.is_object()) return;
    if (local && !settings.contains("tuning"))
        settings["tuning"] = lobby_table.is_object() ? lobby_table : json::object();
    const auto it = settings.find("tuning");
    if (it != settings.end() && !it->is_object()) {
        Log::warn("TUNING ", "the match's hotfix table is not a record; the shipped values are used");
        apply(json::object());
        return;
    }
    apply(it != settings.end() ? *it : json::object());
}

void Tuning::leave_match(const json& lobby_table) {
    State& s = state();
    // With two matches side by side the first to leave takes the count from 2 to 1 and the overlay
    // stays; the second brings back the lobby's table. A call with none running is ignored.
    if (s.matches == 0) return;
    if (--s.matches > 0) return;
    in_game = false;
    apply(lobby_table);
}

std::string Tuning::describe(const json& table) {
    std::string out;
    if (table.is_object()) {
        auto spells = table.find("spells");
        if (spells != table.end() && spells->is_object()) {
            for (auto it = spells->begin(); it != spells->end(); ++it) {
                if (!it.value().is_object()) continue;
                std::string label = it.key();
                // A key that finds no named record is shown as written; others read like "Name
                // (12): field = 3".
                if (SpellPtr r = _target(it.key()); r && !r->spell_name.empty()) {
                    label = r->spell_name + " (" + it.key() + ")";
                }
                for (auto f = it.value().begin(); f != it.value().end(); ++f) {
                    if (!out.empty()) out += '\n';
                    out += label + ": " + f.key() + " = " + value_text(f.value());
                }
            }
        }
    }
    return out.empty() ? std::string("No hotfixes.") : out;
}

}  // namespace qel
