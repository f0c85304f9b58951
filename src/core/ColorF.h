#pragma once
// A colour given as reals (0..1 per channel), as the rules and spell records
// state them. The terrain stores bytes: each channel times 255, rounded to
// the nearest byte, so 254/255 becomes exactly 254 (hollow alpha).

#include <cstdint>

#include "platform/image/Color8.h"

namespace qel {

struct ColorF {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static uint8_t channel_byte(float c) {
        if (!(c > 0.0f)) return 0;  // also NaN
        if (c >= 1.0f) return 255;
        return static_cast<uint8_t>(static_cast<double>(c) * 255.0 + 0.5);
    }
    Color8 to_bytes() const { return Color8{channel_byte(r), channel_byte(g), channel_byte(b), channel_byte(a)}; }
    static ColorF from_bytes(Color8 c) { return ColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
};

}  // namespace qel
