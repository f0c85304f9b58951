/*
 * Converts colours between float channels, bytes and hex text. Parsing yields a colour only once
 * all digits have been read, so bad text never gives a partly filled one.
 */
#include "platform/gfx/Color.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qel {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t to_byte(float v) {
    // Clamping first keeps the cast in range: 0.5 gives 127.5 and rounds to 128, while 1.7 gives
    // 255.
    const float scaled = std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f);
    return static_cast<uint8_t>(scaled);
}

}  // namespace

Color Color::from_hex(std::string_view text, bool* ok) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (ok) *ok = false;
    if (text.size() != 6 && text.size() != 8) return white();
    // Alpha starts at 255, so six digits give an opaque colour.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
        if (hi < 0 || lo < 0) return white();
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    if (ok) *ok = true;
    return from_rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::to_hex() const {
    static const char* DIGITS = "0123456789abcdef";
    uint8_t bytes[4];
    to_rgba8(bytes);
    std::string out;
    // Decided on the rounded byte: an alpha of 0.999 becomes 255 and is left out.
    const int n = bytes[3] == 255 ? 3 : 4;
    for (int i = 0; i < n; ++i) {
        out += DIGITS[bytes[i] >> 4];
        out += DIGITS[bytes[i] & 15];
    }
    return out;
}

void Color::to_rgba8(uint8_t out[4]) const {
    out[0] = to_byte(r);
    out[1] = to_byte(g);
    out[2] = to_byte(b);
    out[3] = to_byte(a);
}

}  // namespace qel
