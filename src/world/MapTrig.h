#pragma once
// Fixed-point angles of the map code: 8192 units a full turn, sines and
// cosines scaled by 65536 from a 2049-entry quarter-turn table. Whole numbers
// only, so every peer draws the same cliffs and tilts.

#include <array>
#include <cstdint>

namespace qel {

class MapTrig {
public:
    static constexpr int32_t FULL_TURN = 8192;
    static constexpr int32_t QUARTER_TURN = 2048;
    static constexpr int32_t ONE = 65536;

    // Entry i = round(65536 * sin(i * pi / 4096)), i = 0..2048. No entry lies
    // near a half, so any accurate sine yields this table; it is built once
    // from the deterministic sine.
    static const std::array<int32_t, 2049>& sine_table();

    // Any whole-number angle; only its low 13 bits count.
    static int32_t sine(int64_t angle);
    static int32_t cosine(int64_t angle);
    // Angle of direction (x, y) from the +y axis toward +x, in 8192ths of a
    // turn. Defined for y >= 0, the only case callers need.
    static int32_t atan2_lookup(int64_t y_val, int64_t x_val);
};

}  // namespace qel
