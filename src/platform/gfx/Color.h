#pragma once
// A colour of four binary32 channels in 0..1 (values above 1 are allowed and
// brighten additive drawing). Modulation multiplies channel by channel.

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color transparent() { return {0, 0, 0, 0}; }
    static constexpr Color from_rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "rrggbb" or "rrggbbaa", with or without a leading '#'. `ok` (when
    // given) tells whether the text was read; a bad text gives white.
    static Color from_hex(std::string_view text, bool* ok = nullptr);
    // "rrggbb" in lower case, or "rrggbbaa" when alpha is not 1.
    std::string to_hex() const;

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color lerp(const Color& to, float t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
    // Channels rounded to bytes, clamped to 0..255.
    void to_rgba8(uint8_t out[4]) const;
};

}  // namespace qel
