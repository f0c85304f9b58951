/*
 * Recolours a map palette by brightness. Strong warm colours go onto an ember ramp, the rest onto
 * a grey ramp from LOW through MID to HIGH, all in integer arithmetic.
 */
#include "world/SmokePalette.h"

#include <algorithm>

namespace qel {

namespace {

struct Rgb {
    int64_t r, g, b;
};
constexpr Rgb LOW{16, 15, 22}, MID{78, 76, 94}, HIGH{206, 202, 214};
constexpr Rgb EMBER_LOW{90, 30, 12}, EMBER_HIGH{255, 170, 70};

uint32_t mix(Rgb a, Rgb b, int64_t t, int64_t n) {
    const int64_t r = a.r + ((b.r - a.r) * t) / n;
    const int64_t g = a.g + ((b.g - a.g) * t) / n;
    const int64_t bl = a.b + ((b.b - a.b) * t) / n;
    return uint32_t((r << 16) | (g << 8) | bl);
}

}  // namespace

uint32_t SmokePalette::colour(uint32_t c) {
    const int64_t R = (c >> 16) & 255, G = (c >> 8) & 255, B = c & 255;
    // Other colours come out no darker than LOW or EMBER_LOW, so none becomes near-black.
    if (R <= 3 && G <= 3 && B <= 3) return c;
    // The weights add up to 256, so l stays within 0 to 255.
    const int64_t l = (77 * R + 151 * G + 28 * B) >> 8;
    const int64_t mx = std::max({R, G, B}), d = mx - std::min({R, G, B});
    // Warm needs red on top, saturation over 0.6 and a hue near red or orange: (255, 120, 40)
    // passes, has l = 151 and becomes (187, 112, 46).
    const bool warm = mx == R && 10 * d > 6 * mx && 10 * mx > 1785 &&
                      ((G >= B && 100 * (G - B) < 66 * d) || (G < B && 100 * (B - G) < 30 * d));
    if (warm) return mix(EMBER_LOW, EMBER_HIGH, l, 255);
    return l < 128 ? mix(LOW, MID, l, 128) : mix(MID, HIGH, l - 128, 127);
}

std::vector<uint32_t> SmokePalette::of(const std::vector<uint32_t>& palette) {
    std::vector<uint32_t> out = palette;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i >= 251 && i <= 254) continue;
        out[i] = colour(out[i]);
    }
    return out;
}

std::vector<uint32_t> SmokePalette::palette_for(const OriginalArt::Resources& res, int t, std::string_view look) {
    auto p = OriginalArt::palette_of(res, t);
    return look == "smoke" ? of(p) : p;
}

}  // namespace qel
