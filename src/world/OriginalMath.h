#pragma once
// Whole-number angles of the art-file builder: 8192 units a turn, sines and
// cosines in 16.16 fixed point (the map code's shared quarter-turn table) and
// an angle lookup of its own (a 2049-entry arctangent table). Both tables are
// built once from the deterministic maths, so every peer gets the same ints.

#include <array>
#include <cstddef>
#include <cstdint>

namespace qel {

class OriginalMath {
public:
    static int32_t sine(int64_t a);
    static int32_t cosine(int64_t a);
    // Direction of (x, y), x first.
    static int32_t angle(int64_t x, int64_t y);
    // Entry i = floor(atan2(i, 2048) * 4096 / pi + 0.5).
    static const std::array<int32_t, 2049>& angle_table();
    // Floor division and remainder for the rules that need them.
    static int64_t floor_div(int64_t a, int64_t b) {
        const int64_t q = a / b;
        return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
    }

private:
    static int32_t _c(int64_t p, int64_t q);
};

}  // namespace qel
