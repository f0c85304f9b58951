#pragma once
// The data record of one spell: a flat set of named fields with defaults, read
// by nearly every part of a match. The fields and their defaults are listed
// once in SpellFieldList.h; SpellFields describes them for code that works on
// fields by name (loading, hotfixes, describing).
//
// Identity: a record from the content is known by its content path
// (resource_path), which saved spellbooks, cooldown tables and hotfix keys use;
// the catalogue holds one shared record per spell_id, so a hotfix that changes
// it reaches every later cast.
//
// Copying copies every plain field; referenced records are shared (SpellPtr),
// and pictures and sounds are shared by naming the same content path.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ScatterPattern.h"
#include "core/SpellCategory.h"
#include "core/SpellType.h"
#include "core/SpellValues.h"

namespace qel {

struct Spell;
using SpellPtr = std::shared_ptr<Spell>;
using SpellList = std::vector<SpellPtr>;

enum class SpellFieldKind : int {
    INT,
    REAL,
    FLAG,
    TEXT,
    COLOUR,
    VECTOR,
    RECT,
    PICTURE,
    PICTURES,
    SOUND,
    SCENE,
    RECORD,
    RECORDS,
    INTS,
    PROJECTILE_BEHAVIOR,
    MINION_BEHAVIOR,
    DEFLECTION_BEHAVIOR,
    AURA_BEHAVIOR,
    SPELL_TYPE,
    SPELL_CATEGORY,
    SCATTER_PATTERN,
};

// The member type of each field kind.
template <SpellFieldKind K> struct SpellFieldType;
template <> struct SpellFieldType<SpellFieldKind::INT> { using type = int; };
template <> struct SpellFieldType<SpellFieldKind::REAL> { using type = double; };
template <> struct SpellFieldType<SpellFieldKind::FLAG> { using type = bool; };
template <> struct SpellFieldType<SpellFieldKind::TEXT> { using type = std::string; };
template <> struct SpellFieldType<SpellFieldKind::COLOUR> { using type = SpellColour; };
template <> struct SpellFieldType<SpellFieldKind::VECTOR> { using type = SpellVector; };
template <> struct SpellFieldType<SpellFieldKind::RECT> { using type = SpellRect; };
template <> struct SpellFieldType<SpellFieldKind::PICTURE> { using type = SpellAsset; };
template <> struct SpellFieldType<SpellFieldKind::PICTURES> { using type = std::vector<SpellAsset>; };
template <> struct SpellFieldType<SpellFieldKind::SOUND> { using type = SpellAsset; };
template <> struct SpellFieldType<SpellFieldKind::SCENE> { using type = SpellAsset; };
template <> struct SpellFieldType<SpellFieldKind::RECORD> { using type = SpellPtr; };
template <> struct SpellFieldType<SpellFieldKind::RECORDS> { using type = SpellList; };
template <> struct SpellFieldType<SpellFieldKind::INTS> { using type = std::vector<int>; };
template <> struct SpellFieldType<SpellFieldKind::PROJECTILE_BEHAVIOR> { using type = SpellBehaviorRef; };
template <> struct SpellFieldType<SpellFieldKind::MINION_BEHAVIOR> { using type = SpellBehaviorRef; };
template <> struct SpellFieldType<SpellFieldKind::DEFLECTION_BEHAVIOR> { using type = SpellBehaviorRef; };
template <> struct SpellFieldType<SpellFieldKind::AURA_BEHAVIOR> { using type = SpellBehaviorRef; };
template <> struct SpellFieldType<SpellFieldKind::SPELL_TYPE> { using type = SpellType; };
template <> struct SpellFieldType<SpellFieldKind::SPELL_CATEGORY> { using type = SpellCategory; };
template <> struct SpellFieldType<SpellFieldKind::SCATTER_PATTERN> { using type = ScatterPattern; };

struct Spell {
#define QEL_SPELL_FIELD(kind, name, def, tuning) \
    SpellFieldType<SpellFieldKind::kind>::type name = def;
#include "core/SpellFieldList.h"

    // The content path the record was loaded from ("Spells/Book of Flame/
    // Spells/fireball.json"); empty for records made in code. A copy keeps
    // it, so a boosted copy still shares its original's cooldown.
    std::string resource_path;

    // Marks that behaviours put on records made or copied at run time (the id
    // an achievement credits, "from_behind", "gas"); never read from content.
    std::map<std::string, int64_t, std::less<>> tags;

    std::string_view get_type_name() const { return spell_type_name(spell_type); }
    std::string_view get_category_name() const { return spell_category_name(spell_category); }
    SpellColour get_type_color() const { return spell_type_colour(spell_type); }

    // A new shared record with this one's values (references shared).
    SpellPtr duplicate() const { return std::make_shared<Spell>(*this); }
};

}  // namespace qel
