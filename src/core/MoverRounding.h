#pragma once
// Rounding and bounding helpers shared by the files of PixelMover. Every
// rule of the mover rounds the way these do; they live in one place so the
// paths cannot drift apart.

#include <cmath>
#include <cstdint>

namespace qel::mover_rounding {

// Rounds halves away from zero, as every rule of the mover does.
inline int64_t round_away(double v) { return static_cast<int64_t>(std::round(v)); }

inline int64_t floor_i(double v) { return static_cast<int64_t>(std::floor(v)); }

// One sixteenth toward zero after taking fifteen sixteenths (flooring).
inline int64_t toward_zero16(int64_t v) {
    v = (v * 15) >> 4;
    if (v > 0) return v - 1;
    if (v < 0) return v + 1;
    return 0;
}

inline int sign_of(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

struct D2 {
    double x = 0.0;
    double y = 0.0;
};

// A speed or a repeat count from a caller's value, kept finite and bounded so
// that a broken value cannot stall the tick. No rule of the game comes near
// these bounds.
inline constexpr int64_t MAX_REPEATS = 1024;

inline int64_t repeats_of(double v) {
    if (!(v > 0.0)) return 0;
    const double c = std::ceil(v);
    return c >= static_cast<double>(MAX_REPEATS) ? MAX_REPEATS : static_cast<int64_t>(c);
}

}  // namespace qel::mover_rounding
