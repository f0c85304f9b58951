#pragma once
// The terrain's solid rule (alpha neither 0 nor the hollow mark) on two RGBA
// pixels at once, read as one little-endian word: the hot cell and rock
// tests read the picture a word at a time and give the same answers as
// asking each pixel.

#include <bit>
#include <cstdint>

#include "core/PixelTerrain.h"

namespace qel {

class SolidPairs {
public:
    static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

    // The top bit of each 32-bit lane whose pixel is solid: both alphas sit
    // in lanes, and adding 0x7FFFFFFF sets a lane's top bit exactly when the
    // lane is not 0.
    static uint64_t lanes(uint64_t word) {
        constexpr uint64_t LANES = 0x000000FF000000FFull, TOP = 0x8000000080000000ull;
        constexpr uint64_t ONE_LESS = 0x7FFFFFFF7FFFFFFFull;
        constexpr uint64_t HOLLOW = uint64_t{PixelTerrain::HOLLOW_ALPHA} * 0x0000000100000001ull;
        const uint64_t a = (word >> 24) & LANES;
        return ((a + ONE_LESS) & ((a ^ HOLLOW) + ONE_LESS)) & TOP;
    }
    static bool any(uint64_t word) { return lanes(word) != 0; }
};

}  // namespace qel
