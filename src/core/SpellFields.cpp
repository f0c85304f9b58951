/*
 * Builds a constant table that pairs a field's name, kind and tuning flag with a pointer to the
 * matching Spell member, then answers questions about a Spell through it. Code that has a key from
 * a file looks up its entry by name and visits the slot to reach the member; code that walks a
 * whole record goes through the table in list order. Comparison with a default-built Spell decides
 * which fields describe prints and which ones the loader writes out. The table, the sorted index
 * and the default record don't change once built.
 */
#include "core/SpellFields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <type_traits>

namespace qel {

namespace {

constexpr bool TUNE = true;
constexpr bool FIXED = false;

// The member's own identifier becomes the key text through #name, so renaming a Spell member in
// the list also renames the key that content files must use. The order of the list is the order of
// all() and describe.
constexpr SpellField FIELDS[] = {
#define QEL_SPELL_FIELD(kind, name, def, tuning) \
    SpellField{#name, SpellFieldKind::kind, tuning, &Spell::name},
#include "core/SpellFieldList.h"
};

// Runs at compile time through the static_assert below, so a list entry that marks, say, a text
// field as tunable stops the build instead of failing when a hotfix is applied.
constexpr bool tuning_only_on_numbers() {
    for (const SpellField& f : FIELDS) {
        if (f.tunable && !SpellFields::is_numeric(f.kind)) return false;
    }
    return true;
}
static_assert(tuning_only_on_numbers(), "only int, real and flag fields can be tuned");

// A record of defaults to compare with; it references nothing, so it is safe
// to keep for the life of the process.
const Spell& defaults() {
    static const Spell spell;
    return spell;
}

std::string number_text(double v) {
    char buf[64];
    // Without a format argument to_chars picks the shortest text that reads back to the same
    // double, so 0.5 gives "0.5". That never needs more than a few dozen characters, so the buffer
    // can't run out and the error code needs no check.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string asset_text(const SpellAsset& a) { return a.empty() ? std::string("none") : a.path; }

std::string record_text(const SpellPtr& r) {
    if (!r) return "none";
    // A record without a path was not loaded from a named file, so its id stands in: spell_id 12
    // gives "(record 12)".
    if (!r->resource_path.empty()) return r->resource_path;
    return "(record " + std::to_string(r->spell_id) + ")";
}

}  // namespace

std::span<const SpellField> SpellFields::all() { return FIELDS; }

const SpellField* SpellFields::find(std::string_view name) {
    // Index sorted by name, built once; lookups only, never iterated for order.
    static const std::vector<const SpellField*> by_name = [] {
        std::vector<const SpellField*> v;
        // The index holds pointers into FIELDS, which has static storage, so they and the results
        // of find stay valid for the whole run.
        for (const SpellField& f : FIELDS) v.push_back(&f);
        std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->name < b->name; });
        return v;
    }();
    auto it = std::lower_bound(by_name.begin(), by_name.end(), name,
                               [](const SpellField* f, std::string_view n) { return f->name < n; });
    // lower_bound gives the first name not less than the one asked for, which for an unknown name
    // is merely its neighbour or the end; hence both tests, with the end test first.
    if (it == by_name.end() || (*it)->name != name) return nullptr;
    return *it;
}

std::string_view SpellFields::kind_name(SpellFieldKind kind) {
    switch (kind) {
        case SpellFieldKind::INT: return "int";
        case SpellFieldKind::REAL: return "real";
        case SpellFieldKind::FLAG: return "flag";
        case SpellFieldKind::TEXT: return "text";
        case SpellFieldKind::COLOUR: return "colour";
        case SpellFieldKind::VECTOR: return "vector";
        case SpellFieldKind::RECT: return "rect";
        case SpellFieldKind::PICTURE: return "picture";
        case SpellFieldKind::PICTURES: return "pictures";
        case SpellFieldKind::SOUND: return "sound";
        case SpellFieldKind::SCENE: return "scene";
        case SpellFieldKind::RECORD: return "record";
        case SpellFieldKind::RECORDS: return "records";
        case SpellFieldKind::INTS: return "ints";
        case SpellFieldKind::PROJECTILE_BEHAVIOR: return "projectile behaviour";
        case SpellFieldKind::MINION_BEHAVIOR: return "minion behaviour";
        case SpellFieldKind::DEFLECTION_BEHAVIOR: return "deflection behaviour";
        case SpellFieldKind::AURA_BEHAVIOR: return "aura behaviour";
        case SpellFieldKind::SPELL_TYPE: return "spell type";
        case SpellFieldKind::SPELL_CATEGORY: return "spell category";
        case SpellFieldKind::SCATTER_PATTERN: return "scatter pattern";
    }
    return "unknown";
}

bool SpellFields::same_value(const Spell& a, const Spell& b, const SpellField& field) {
    // The lambda is compiled once for each slot type, so a type added to SpellFieldSlot needs an
    // operator==. Lists of records compare element by element, again by pointer.
    return std::visit([&](auto member) { return a.*member == b.*member; }, field.slot);
}

bool SpellFields::is_default(const Spell& spell, const SpellField& field) {
    return same_value(spell, defaults(), field);
}

std::string SpellFields::value_text(const Spell& spell, const SpellField& field) {
    return std::visit(
        [&](auto member) -> std::string {
            const auto& v = spell.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return number_text(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return "\"" + v + "\"";
            } else if constexpr (std::is_same_v<T, SpellColour>) {
                return "(" + number_text(v.r) + ", " + number_text(v.g) + ", " + number_text(v.b) + ", " +
                       number_text(v.a) + ")";
            } else if constexpr (std::is_same_v<T, SpellVector>) {
                return "(" + number_text(v.x) + ", " + number_text(v.y) + ")";
            } else if constexpr (std::is_same_v<T, SpellRect>) {
                return "(" + number_text(v.x) + ", " + number_text(v.y) + ", " + number_text(v.w) + ", " +
                       number_text(v.h) + ")";
            } else if constexpr (std::is_same_v<T, SpellAsset>) {
                return asset_text(v);
            } else if constexpr (std::is_same_v<T, SpellPtr>) {
                return record_text(v);
            } else if constexpr (std::is_same_v<T, SpellBehaviorRef>) {
                return v.empty() ? std::string("none") : v.name;
            } else if constexpr (std::is_enum_v<T>) {
                // Enums print as their number, the same form the loader reads and writes.
                return std::to_string(static_cast<int>(v));
            } else {
                // Lists.
                std::string out = "[";
                // Types not matched above land here, so a new slot type that isn't a list needs a
                // branch of its own. The separator goes before each item but the first: 3 and 5
                // give "[3, 5]", and an empty list gives "[]".
                for (size_t i = 0; i < v.size(); ++i) {
                    if (i) out += ", ";
                    using E = std::decay_t<decltype(v[i])>;
                    if constexpr (std::is_same_v<E, int>) out += std::to_string(v[i]);
                    else if constexpr (std::is_same_v<E, SpellAsset>) out += asset_text(v[i]);
                    else out += record_text(v[i]);
                }
                return out + "]";
            }
        },
        field.slot);
}

std::vector<std::string> SpellFields::describe(const Spell& spell) {
    std::vector<std::string> lines;
    for (const SpellField& f : FIELDS) {
        // A field holding a different record object than the default counts as changed even if the
        // contents match.
        if (!is_default(spell, f)) lines.push_back(std::string(f.name) + " = " + value_text(spell, f));
    }
    return lines;
}

}  // namespace qel
