#pragma once
// The field table of Spell: one descriptor per field, generated from
// SpellFieldList.h, for code that handles fields by name (the content loader
// and writer, hotfixes, describing). Code that knows the field it wants reads
// the member directly.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Spell.h"

namespace qel {

using SpellFieldSlot = std::variant<
    int Spell::*, double Spell::*, bool Spell::*, std::string Spell::*, SpellColour Spell::*,
    SpellVector Spell::*, SpellRect Spell::*, SpellAsset Spell::*, std::vector<SpellAsset> Spell::*,
    SpellPtr Spell::*, SpellList Spell::*, std::vector<int> Spell::*, SpellBehaviorRef Spell::*,
    SpellType Spell::*, SpellCategory Spell::*, ScatterPattern Spell::*>;

struct SpellField {
    std::string_view name;
    SpellFieldKind kind;
    bool tunable;  // a hotfix may change it
    SpellFieldSlot slot;
};

class SpellFields {
public:
    // Every field, in the record's group order.
    static std::span<const SpellField> all();
    // The field of that name, or null.
    static const SpellField* find(std::string_view name);

    static std::string_view kind_name(SpellFieldKind kind);
    static constexpr bool is_numeric(SpellFieldKind kind) {
        return kind == SpellFieldKind::INT || kind == SpellFieldKind::REAL || kind == SpellFieldKind::FLAG;
    }

    // Equal values; referenced records compare by identity (the same shared
    // record), as a copy shares them.
    static bool same_value(const Spell& a, const Spell& b, const SpellField& field);
    // True when the record still holds the field's default.
    static bool is_default(const Spell& spell, const SpellField& field);

    // The value as one line of text: numbers in their shortest exact form,
    // flags true/false, assets and records by content path ("none" when
    // absent), lists in brackets.
    static std::string value_text(const Spell& spell, const SpellField& field);
    // "name = value" for every field that differs from its default.
    static std::vector<std::string> describe(const Spell& spell);
};

}  // namespace qel
