#pragma once
// Dresses the sea for the arena being played: the arena's own water colours,
// or for the classic arenas the colours derived from one 24-bit value each
// (and one given pair for Ashen Shrines). Presentation only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gfx/Color.h"

namespace qel {

class SeaLayers;

class ArenaTheme {
public:
    struct WaterEntry {
        std::string_view name;
        uint32_t value;
    };
    struct OurWater {
        std::string_view name;
        uint32_t lines;
        uint32_t top;
    };
    static constexpr std::array<WaterEntry, 9> ORIGINAL_WATER = {{{"Redur'o Dudizera", 0x566A70},
                                                                  {"Zovud Odova", 0x40505A},
                                                                  {"Goblin Caves", 0x222C14},
                                                                  {"Grassy Hills", 0x32546C},
                                                                  {"Verad Izize", 0x2C2E28},
                                                                  {"Graveyard", 0x8A290A},
                                                                  {"Sky Castles", 0xEEEEEE},
                                                                  {"Rod'Or Areririd", 0x12848C},
                                                                  {"Arcane Crystals", 0xEE00EE}}};
    static constexpr std::array<OurWater, 1> OUR_WATER = {{{"Ashen Shrines", 0xC0703F, 0x684A4E}}};

    // The water colours an arena object carries (its defaults when it names none).
    struct ArenaColours {
        Color water_body_color{0.0f, 0.5f, 0.55f, 1.0f};
        Color water_deep_color = Color::black();
        std::array<Color, 5> water_tint = {Color{0.1f, 0.15f, 0.2f, 1}, Color{0.15f, 0.25f, 0.35f, 1},
                                           Color{0.2f, 0.4f, 0.5f, 1}, Color{0.25f, 0.5f, 0.6f, 1},
                                           Color{0.3f, 0.6f, 0.7f, 1}};
    };

    // Without apostrophes, in lower case.
    static std::string match_key(std::string_view name);
    // The lines and top colours (0xRRGGBB) of a classic arena, or none.
    static std::optional<std::pair<uint32_t, uint32_t>> classic_colours(std::string_view arena_name);
    static Color _rgb(uint32_t value);
    // Sets the sea's colours for the arena and empties its gradient cache.
    static void apply_water_theme(SeaLayers& sea, const ArenaColours& arena, std::string_view arena_name);
};

}  // namespace qel
