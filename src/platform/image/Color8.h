#pragma once
// One RGBA8 pixel, straight (not premultiplied) alpha, as stored in Image.

#include <cstdint>

namespace qel {

struct Color8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Color8&) const = default;
};

}  // namespace qel
