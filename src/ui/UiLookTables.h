/*
 * Holds compile-time tables of interface colours, skies and map backdrops, joined only by string
 * keys, with linear lookups over them. A backdrop key is looked up among the skies or the maps,
 * and the same key passed to theme_for_backdrop gives an interface colour key, which theme() turns
 * into hue, saturation and frame tint. Keys are compared exactly, and no compile-time check ties
 * one table to another, so a renamed key has to be changed in every table that uses it. Nothing
 * here is mutable, so the lookups need no setup or order of calls.
 */
#pragma once
// The player's look choices as data: the interface colours, the colour
// skies and the arena backdrops, each in the order the settings screen shows
// them, and the interface colour each backdrop implies under "match".

#include <array>
#include <string_view>

#include "platform/gfx/Color.h"

namespace qel {

// One interface colour. Hue is a fraction of the colour circle, not degrees: 0.03 is a red and
// 0.57 a blue.
struct UiThemeEntry {
    std::string_view key;
    std::string_view label;
    double hue;
    // Not limited to 1: ocean has 1.2 and iron 0.18, so code reading it must not assume a 0 to 1
    // range.
    double saturation;
    // Names a tint that several colours may share: ocean uses "frost" and moss uses "emerald", so
    // the ten colours need only eight tints.
    std::string_view frame_tint;
};

// A backdrop made of colours alone, with no label or picture, unlike MapBackdrop.
struct SkyBackdrop {
    std::string_view key;
    Color sky_top;
    Color sky_bottom;
    Color star_tint;
};

struct MapBackdrop {
    std::string_view key;
    std::string_view label;
    std::string_view picture;  // in MAP_BACKGROUND_FOLDER
    Color sky_top;
    Color sky_bottom;
    // Zero for every map except arcane_crystals, which has -300.
    int top_offset;
};

// A pair of keys: the first belongs to BACKDROPS or MAP_BACKDROPS, the second to UI_THEMES.
struct BackdropTheme {
    std::string_view backdrop;
    std::string_view theme;
};

class UiLookTables {
public:
    // Equals the hue of the amethyst entry, whose saturation is 1.0.
    static constexpr double BASE_HUE = 0.75;
    static constexpr std::string_view DEFAULT_UI_THEME = "iron";
    // A choice, not a colour: UI_THEMES has no such key, so theme(MATCH) gives null. Resolve it
    // through theme_for_backdrop first.
    static constexpr std::string_view MATCH = "match";
    // This key is in MAP_BACKDROPS while FALLBACK_BACKDROP is in BACKDROPS, so sky() gives null
    // for the first and map() gives null for the second. Code that accepts any backdrop key has to
    // try both lookups.
    static constexpr std::string_view DEFAULT_BACKDROP = "grassy_hills";
    static constexpr std::string_view FALLBACK_BACKDROP = "classic";
    static constexpr std::string_view MAP_BACKGROUND_FOLDER = "Map Assets/Maps/Map Backgrounds/";

    // In UI_THEME_ORDER.
    static constexpr std::array<UiThemeEntry, 10> UI_THEMES = {{
        {"amethyst", "Amethyst", 0.75, 1.0, "amethyst"},
        {"arcane", "Arcane", 0.68, 1.05, "arcane"},
        {"frost", "Frost", 0.57, 1.1, "frost"},
        {"ocean", "Ocean", 0.53, 1.2, "frost"},
        {"emerald", "Emerald", 0.4, 0.95, "emerald"},
        {"moss", "Moss", 0.27, 0.8, "emerald"},
        {"ember", "Ember", 0.03, 1.0, "ember"},
        {"bronze", "Bronze", 0.08, 0.75, "bronze"},
        {"rose", "Rose", 0.93, 0.9, "rose"},
        {"iron", "Iron", 0.7, 0.18, "iron"},
    }};

    // Covers the nine skies and the ten maps, hence 19 rows. A new backdrop needs a row here and a
    // larger count, or it falls back to amethyst. Some words are keys on both sides without
    // meaning the same thing: "arcane" is a sky and a colour, and the midnight sky also implies
    // the arcane colour.
    static constexpr std::array<BackdropTheme, 19> UI_THEME_FOR_BACKDROP = {{
        {"classic", "amethyst"},       {"arcane", "arcane"},       {"candy", "rose"},
        {"forest", "emerald"},         {"frost", "frost"},         {"inferno", "ember"},
        {"midnight", "arcane"},        {"ocean", "ocean"},         {"sunset", "ember"},
        {"grassy_hills", "moss"},      {"reduro_dudizera", "iron"}, {"zovud_odova", "amethyst"},
        {"goblin_caves", "moss"},      {"verad_izize", "emerald"}, {"graveyard", "iron"},
        {"sky_castles", "arcane"},     {"rod_or_areririd", "ocean"}, {"arcane_crystals", "amethyst"},
        {"dodozazoz", "ember"},
    }};

    // In BACKDROP_ORDER.
    static constexpr std::array<SkyBackdrop, 9> BACKDROPS = {{
        {"classic", {0.098f, 0.0f, 0.235f}, {0.314f, 0.0f, 0.314f}, {0.294f, 0.02f, 0.373f}},
        {"arcane", {0.1f, 0.05f, 0.3f}, {0.28f, 0.15f, 0.56f}, {0.4f, 0.24f, 0.7f}},
        {"candy", {0.28f, 0.06f, 0.2f}, {0.62f, 0.24f, 0.47f}, {0.8f, 0.4f, 0.62f}},
        {"forest", {0.02f, 0.15f, 0.06f}, {0.12f, 0.38f, 0.15f}, {0.22f, 0.52f, 0.22f}},
        {"frost", {0.05f, 0.17f, 0.32f}, {0.24f, 0.48f, 0.68f}, {0.46f, 0.7f, 0.86f}},
        {"inferno", {0.21f, 0.03f, 0.02f}, {0.52f, 0.15f, 0.04f}, {0.72f, 0.27f, 0.08f}},
        {"midnight", {0.015f, 0.025f, 0.11f}, {0.07f, 0.1f, 0.29f}, {0.15f, 0.2f, 0.46f}},
        {"ocean", {0.02f, 0.13f, 0.3f}, {0.07f, 0.35f, 0.6f}, {0.15f, 0.5f, 0.76f}},
        {"sunset", {0.28f, 0.08f, 0.24f}, {0.72f, 0.32f, 0.24f}, {0.88f, 0.52f, 0.34f}},
    }};

    // In MAP_BACKDROP_ORDER.
    static constexpr std::array<MapBackdrop, 10> MAP_BACKDROPS = {{
        {"grassy_hills", "Grassy Hills", "GrassyMapBackground.png", {0.306f, 0.471f, 0.471f},
         {0.722f, 0.855f, 0.855f}, 0},
        {"reduro_dudizera", "Rivive' Vuvuzavo", "GiantsMountainMapBackground.png", Color::from_rgba8(89, 125, 143),
         Color::from_rgba8(183, 201, 209), 0},
        {"zovud_odova", "Zovud Odova", "ElvenIsesMapBackground.png", Color::from_rgba8(48, 98, 79),
         Color::from_rgba8(177, 1, 178), 0},
        {"goblin_caves", "Goblin Caves", "GoblinCavesMapBackground.png", Color::from_rgba8(78, 80, 66),
         Color::from_rgba8(223, 225, 217), 0},
        {"verad_izize", "Verad Izize", "MurkySwampMapBackground.png", Color::from_rgba8(78, 80, 66),
         Color::from_rgba8(223, 255, 217), 0},
        {"graveyard", "Graveyard", "GraveyardMapBackground.png", Color::from_rgba8(33, 45, 33),
         Color::from_rgba8(101, 120, 101), 0},
        {"sky_castles", "Sky Castles", "SkyCastlesMapBackground.png", Color::from_rgba8(0, 0, 68),
         Color::from_rgba8(0, 68, 0), 0},
        {"rod_or_areririd", "Rod'Or Areririd", "MosleHarmlessMapBackground.png", Color::from_rgba8(238, 255, 255),
         Color::from_rgba8(151, 166, 174), 0},
        {"arcane_crystals", "Arcane Crystals", "ArcaneCrystalsMapBackground.png", Color::from_rgba8(136, 255, 255),
         Color::from_rgba8(202, 136, 254), -300},
        {"dodozazoz", "Ashen Shrines", "AshenShrinesMapBackground.png", {0.09f, 0.06f, 0.08f},
         {0.6f, 0.29f, 0.17f}, 0},
    }};

    // Returns a pointer into the constant table, valid for the whole run and not to be freed. An
    // unknown key gives null, so callers must check before reading. The sky and map lookups follow
    // the same contract.
    static const UiThemeEntry* theme(std::string_view key) {
        for (const auto& t : UI_THEMES)
            if (t.key == key) return &t;
        return nullptr;
    }
    static const SkyBackdrop* sky(std::string_view key) {
        for (const auto& b : BACKDROPS)
            if (b.key == key) return &b;
        return nullptr;
    }
    static const MapBackdrop* map(std::string_view key) {
        for (const auto& b : MAP_BACKDROPS)
            if (b.key == key) return &b;
        return nullptr;
    }
    // Always yields a key that theme() can find: "candy" gives "rose", whose hue is 0.93, and an
    // unknown backdrop gives "amethyst", the same answer as "classic".
    static std::string_view theme_for_backdrop(std::string_view backdrop) {
        for (const auto& e : UI_THEME_FOR_BACKDROP)
            if (e.backdrop == backdrop) return e.theme;
        return "amethyst";
    }
};

}  // namespace qel
