/*
 * Turns a direction into a whole-number angle: the signs choose the quadrant, _c looks up the
 * first-quadrant part in the arctangent table, and sines and cosines go straight to MapTrig.
 */
#include "world/OriginalMath.h"

#include "core/DetMath.h"
#include "world/MapTrig.h"

namespace qel {

int32_t OriginalMath::sine(int64_t a) { return MapTrig::sine(a); }
int32_t OriginalMath::cosine(int64_t a) { return MapTrig::cosine(a); }

const std::array<int32_t, 2049>& OriginalMath::angle_table() {
    // A function-local static is initialised once, under the language's own
    // lock, whichever thread asks first.
    static const std::array<int32_t, 2049> table = [] {
        std::array<int32_t, 2049> t{};
        constexpr double PI = 3.141592653589793;
        for (int i = 0; i <= 2048; ++i) {
            t[size_t(i)] = static_cast<int32_t>(
                DetMath::floor(DetMath::atan2(static_cast<double>(i), 2048.0) * 4096.0 / PI + 0.5));
        }
        return t;
    }();
    return table;
}

int32_t OriginalMath::_c(int64_t p, int64_t q) {
    const auto& A = angle_table();
    // The smaller side over the larger, in 16.16 and shifted right by 5, gives an index 0..2048; a
    // steep slope is read as its complement. For (-1, 1) the index is 2048, A holds 1024 and
    // angle() returns 3072.
    if (q >= p) return A[size_t(((p * 65536) / q) >> 5)];
    return 2048 - A[size_t(((q * 65536) / p) >> 5)];
}

int32_t OriginalMath::angle(int64_t x, int64_t y) {
    if (x == 0) return y == 0 ? 0 : (y > 0 ? 2048 : -2048);
    if (x > 0) {
        if (y == 0) return 0;
        return y > 0 ? _c(y, x) : -_c(-y, x);
    }
    if (y == 0) return 4096;
    return y < 0 ? -4096 + _c(-y, -x) : 4096 - _c(y, -x);
}

}  // namespace qel
