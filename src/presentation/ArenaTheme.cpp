/*
 * Recolours a sea in two passes: the arena's own colours go on first, then a name found in the
 * classic tables replaces them while keeping each layer's alpha. Names are compared in a reduced
 * form, so case and apostrophes do not matter. The gradient cache is emptied last, once the final
 * colours stand.
 */
#include "presentation/ArenaTheme.h"

#include "presentation/SeaLayers.h"

namespace qel {

// Lowers only A to Z and keeps spaces and other bytes: "Rod'Or Areririd" becomes "rodor areririd".
std::string ArenaTheme::match_key(std::string_view name) {
    std::string out;
    for (char ch : name) {
        if (ch == '\'') continue;
        out += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    return out;
}

std::optional<std::pair<uint32_t, uint32_t>> ArenaTheme::classic_colours(std::string_view arena_name) {
    const std::string key = match_key(arena_name);
    for (const WaterEntry& e : ORIGINAL_WATER)
        if (match_key(e.name) == key) return std::make_pair((0x010100u | e.value) >> 1, (0x01E1E1u | e.value) >> 1);
    for (const OurWater& e : OUR_WATER)
        if (match_key(e.name) == key) return std::make_pair(e.lines, e.top);
    return std::nullopt;
}

Color ArenaTheme::_rgb(uint32_t v) {
    return Color::from_rgba8(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

void ArenaTheme::apply_water_theme(SeaLayers& sea, const ArenaColours& arena, std::string_view arena_name) {
    sea.water_body_color = arena.water_body_color;
    sea.deep_color = arena.water_deep_color;
    // Must come before the classic pass, which reads the alpha set here.
    for (int i = 0; i < SeaLayers::LAYER_COUNT; ++i) sea.layers[i].tint = arena.water_tint[i];
    if (const auto classic = classic_colours(arena_name)) {
        const Color lines = _rgb(classic->first);
        const float factor[3] = {0.5f, 0.75f, 1.0f};
        // The first three layers take the line colour at half, three quarters and full brightness.
        for (int i = 0; i < 3; ++i) {
            const float a = sea.layers[i].tint.a;
            sea.layers[i].tint = Color(lines.r * factor[i], lines.g * factor[i], lines.b * factor[i], a);
        }
        for (int i = 3; i < 5; ++i) sea.layers[i].tint = Color::white().with_alpha(sea.layers[i].tint.a);
        sea.water_body_color = _rgb(classic->second);
        sea.deep_color = Color::black();
        sea.original_gradient = true;
    }
    sea.clear_gradients();
}

}  // namespace qel
