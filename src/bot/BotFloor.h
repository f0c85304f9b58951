#pragma once
// The whole pixel under a coordinate, as static_cast<int>(std::floor(v))
// gives it, without the floor's slow path on processors lacking a rounding
// instruction: within a billion of zero the sum with 1.5 * 2^52 rounds the
// coordinate exactly and one correction makes it the floor; beyond that (or
// for a NaN) it is the floor itself.

#include <bit>
#include <cmath>
#include <cstdint>

namespace qel {

class BotFloor {
public:
    static int px(double v) {
        if (!(v > -LIMIT && v < LIMIT)) return static_cast<int>(std::floor(v));
        // Adding 1.5 * 2^52 rounds v to the nearest whole number, held in the
        // low bits of the sum: no trip through the integer unit and back.
        const double t = v + ROUNDER;
        const double nearest = t - ROUNDER;
        const int i = static_cast<int>(static_cast<uint32_t>(std::bit_cast<uint64_t>(t)));
        return nearest > v ? i - 1 : i;
    }

private:
    static constexpr double LIMIT = 1073741824.0;  // 2^30
    static constexpr double ROUNDER = 6755399441055744.0;  // 1.5 * 2^52
};

}  // namespace qel
