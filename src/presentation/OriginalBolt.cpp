/*
 * Turns a start point and a vector in sixteenths of a pixel into a jagged chain of points.
 * points() bounds the vector, takes a power-of-two segment count from pow2_floor, fixes both ends
 * and fills in the midpoints by repeated halving. The jags come from one generator shared by all
 * calls, first seeded from the clock and restarted by seed().
 */
#include "presentation/OriginalBolt.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/det/Pcg32.h"
#include "platform/log/Log.h"

namespace qel {

namespace {
Pcg32& rng() {
    static Pcg32 g(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return g;
}
}  // namespace

void OriginalBolt::seed(std::uint64_t s) { rng().seed(s); }

// Comparing with v / 2 lets p stop before a doubling could overflow.
std::int64_t OriginalBolt::pow2_floor(std::int64_t v) {
    if (v < 1) return 0;
    std::int64_t p = 1;
    while (p <= v / 2) p *= 2;
    return p;
}

std::vector<PointI> OriginalBolt::points(int x, int y, int vx16, int vy16) {
    std::int64_t vx = vx16, vy = vy16;
    std::int64_t sq = vx * vx + vy * vy;  // 64 bits: no overflow for any int pair
    if (sq > MAX_LENGTH16 * MAX_LENGTH16) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            Log::warn("FX ", "bolt vector (", vx16, ", ", vy16, ") is longer than an arena; cut");
        }
        const double k = static_cast<double>(MAX_LENGTH16) / std::sqrt(static_cast<double>(sq));
        vx = static_cast<std::int64_t>(static_cast<double>(vx) * k);
        vy = static_cast<std::int64_t>(static_cast<double>(vy) * k);
        sq = vx * vx + vy * vy;
    }
    // The floating-point root can be off by a little, so the loops below settle the exact whole
    // root.
    std::int64_t len = static_cast<std::int64_t>(std::sqrt(static_cast<double>(sq)));
    while (len * len > sq) --len;
    while ((len + 1) * (len + 1) <= sq) ++len;
    // A length of 4800 gives 320, then 256 segments and 257 points; a length under 15 leaves just
    // the far end.
    const std::size_t n = static_cast<std::size_t>(pow2_floor(len / 15) + 1);
    const PointI far{static_cast<int>(x - (vx >> 4)), static_cast<int>(y - (vy >> 4))};
    if (n == 1) return {far};
    std::vector<PointI> pts(n);
    pts[0] = {x, y};
    pts[n - 1] = far;
    for (std::size_t stride = (n - 1) / 2; stride >= 1; stride /= 2) {
        const int s = static_cast<int>(std::min<std::size_t>(stride, 128));
        // Both neighbours one stride away were set by an earlier, wider pass or are the fixed
        // ends.
        for (std::size_t i = stride; i < n; i += 2 * stride) {
            const PointI a = pts[i - stride], b = pts[i + stride];
            const int dx = static_cast<int>(-s + (2 * s + 1) * rng().next_real()) / 5;
            const int dy = static_cast<int>(-s + (2 * s + 1) * rng().next_real()) / 5;
            pts[i] = {(a.x + b.x) / 2 + dx, (a.y + b.y) / 2 + dy};
        }
    }
    return pts;
}

}  // namespace qel
