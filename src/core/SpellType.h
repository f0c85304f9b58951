#pragma once
// The element of a spell. The numbers are part of the content format (records
// store them) and differ from the book order: FROST is 2 here but the Frost book
// is book 4.

#include <string_view>

#include "core/SpellValues.h"

namespace qel {

enum class SpellType : int {
    ARCANE = 0,
    FLAME = 1,
    FROST = 2,
    STONE = 3,
    STORM = 4,
    UNDERDARK = 5,
    OVERLIGHT = 6,
    NATURE = 7,
    SEAS = 8,
    COGS = 9,
    VOID = 10,
    SMOKE = 11,
};

inline constexpr int SPELL_TYPE_COUNT = 12;

// Void and Smoke never got a name or colour of their own: they report
// "Unknown" and white like any value out of range.
constexpr std::string_view spell_type_name(SpellType type) {
    switch (type) {
        case SpellType::ARCANE: return "Arcane";
        case SpellType::FLAME: return "Flame";
        case SpellType::FROST: return "Frost";
        case SpellType::STONE: return "Stone";
        case SpellType::STORM: return "Storm";
        case SpellType::UNDERDARK: return "Underdark";
        case SpellType::OVERLIGHT: return "Overlight";
        case SpellType::NATURE: return "Nature";
        case SpellType::SEAS: return "Seas";
        case SpellType::COGS: return "Cogs";
        default: return "Unknown";
    }
}

constexpr SpellColour spell_type_colour(SpellType type) {
    switch (type) {
        case SpellType::ARCANE: return {0.7f, 0.5f, 1.0f, 1.0f};
        case SpellType::FLAME: return {1.0f, 0.5f, 0.1f, 1.0f};
        case SpellType::FROST: return {0.6f, 0.9f, 1.0f, 1.0f};
        case SpellType::STONE: return {0.6f, 0.5f, 0.4f, 1.0f};
        case SpellType::STORM: return {0.3f, 0.7f, 1.0f, 1.0f};
        case SpellType::UNDERDARK: return {0.3f, 0.1f, 0.4f, 1.0f};
        case SpellType::OVERLIGHT: return {1.0f, 1.0f, 0.8f, 1.0f};
        case SpellType::NATURE: return {0.3f, 0.8f, 0.3f, 1.0f};
        case SpellType::SEAS: return {0.2f, 0.4f, 0.8f, 1.0f};
        case SpellType::COGS: return {0.7f, 0.6f, 0.5f, 1.0f};
        default: return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

}  // namespace qel
