#pragma once
// The jagged classic lightning line: midpoint displacement in whole numbers,
// with its own private generator (never the match's shared sequence), so a
// bolt drawn twice gets two different jags between the same ends.
#include <cstdint>
#include <vector>

#include "platform/image/PointI.h"

namespace qel {

class OriginalBolt {
public:
    // Vectors (in sixteenths of a pixel) longer than the diagonal of the
    // largest arena are cut to it, logged once: the point count grows with
    // the length and must stay bounded.
    static constexpr std::int64_t MAX_LENGTH16 = std::int64_t(8192) * 16;

    static std::int64_t pow2_floor(std::int64_t v);
    static std::vector<PointI> points(int x, int y, int vx16, int vy16);
    static void seed(std::uint64_t seed);
};

}  // namespace qel
