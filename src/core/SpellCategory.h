#pragma once
// How a spell is aimed and flies. Only BOLT and AERIAL fly at a fixed strength;
// every other category is a charged throw. The numbers are part of the content
// format.

#include <string_view>

namespace qel {

enum class SpellCategory : int {
    BALL = 0,
    BOLT = 1,
    ARROW = 2,
    AERIAL = 3,
    TOWER = 4,
    BUFF = 5,
    MINION = 6,
    SHIELD = 7,
    BOMB = 8,
    PELLET = 9,
    AURA = 10,
};

inline constexpr int SPELL_CATEGORY_COUNT = 11;

constexpr std::string_view spell_category_name(SpellCategory category) {
    switch (category) {
        case SpellCategory::BALL: return "Ball";
        case SpellCategory::BOLT: return "Bolt";
        case SpellCategory::ARROW: return "Arrow";
        case SpellCategory::AERIAL: return "Aerial";
        case SpellCategory::TOWER: return "Tower";
        case SpellCategory::BUFF: return "Buff";
        case SpellCategory::MINION: return "Minion";
        case SpellCategory::SHIELD: return "Shield";
        case SpellCategory::BOMB: return "Bomb";
        case SpellCategory::PELLET: return "Pellet";
        case SpellCategory::AURA: return "Aura";
        default: return "Unknown";
    }
}

// Fixed-strength casts take no charge: the projectile leaves at base_speed.
constexpr bool spell_category_is_fixed_strength(SpellCategory category) {
    return category == SpellCategory::BOLT || category == SpellCategory::AERIAL;
}

}  // namespace qel
