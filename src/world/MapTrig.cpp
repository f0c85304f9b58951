/*
 * Integer trigonometry with 8192 steps to a full turn and results scaled by 65536. Sine and cosine
 * fold their angle onto one stored quarter wave, built on first use, while atan2_lookup returns
 * angles in the same steps.
 */
#include "world/MapTrig.h"

#include "core/DetMath.h"

namespace qel {

const std::array<int32_t, 2049>& MapTrig::sine_table() {
    static const std::array<int32_t, 2049> table = [] {
        std::array<int32_t, 2049> t{};
        for (int i = 0; i <= 2048; ++i) {
            const double s = 65536.0 * DetMath::sin(static_cast<double>(i) * DetMath::PI_D / 4096.0);
            // Halves away from zero; no entry lies near a half.
            t[i] = static_cast<int32_t>(s + 0.5);
        }
        return t;
    }();
    return table;
}

int32_t MapTrig::sine(int64_t angle) {
    const auto& t = sine_table();
    // The mask wraps any angle into 0 to 8191, negatives too: -1 becomes 8191 and reads -t[1].
    const int32_t n = static_cast<int32_t>(static_cast<uint64_t>(angle) & 8191u);
    if (n < 2048) return t[n];
    if (n < 4096) return t[4096 - n];
    if (n < 6144) return -t[n - 4096];
    return -t[8192 - n];
}

int32_t MapTrig::cosine(int64_t angle) {
    const auto& t = sine_table();
    const int32_t n = static_cast<int32_t>(static_cast<uint64_t>(angle) & 8191u);
    // Cosine reads the quarter wave backwards: angle 0 takes t[2048], which is 65536.
    if (n < 2048) return t[2048 - n];
    if (n < 4096) return -t[n - 2048];
    if (n < 6144) return -t[6144 - n];
    return t[n - 6144];
}

int32_t MapTrig::atan2_lookup(int64_t y_val, int64_t x_val) {
    if (y_val == 0) {
        if (x_val == 0) return 0;
        return x_val > 0 ? 2048 : -2048;
    }
    if (x_val == 0) return 0;
    // x_val goes first, so the angle is counted from the y axis.
    const double a = DetMath::atan2(static_cast<double>(x_val), static_cast<double>(y_val));
    return static_cast<int32_t>(4096.0 / DetMath::PI_D * a);  // truncates toward zero
}

}  // namespace qel
