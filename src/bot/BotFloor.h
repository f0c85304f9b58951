#pragma once
// The whole pixel under a coordinate, as static_cast<int>(std::floor(v))
// gives it, without the floor's slow path on processors lacking a rounding
// instruction: within a billion of zero a truncation and one correction are
// exact; beyond that (or for a NaN) it is the floor itself.

#include <cmath>

namespace qel {

class BotFloor {
public:
    static int px(double v) {
        if (!(v > -LIMIT && v < LIMIT)) return static_cast<int>(std::floor(v));
        const int i = static_cast<int>(v);  // toward zero
        return v < static_cast<double>(i) ? i - 1 : i;
    }

private:
    static constexpr double LIMIT = 1073741824.0;  // 2^30
};

}  // namespace qel
