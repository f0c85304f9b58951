#include "platform/det/Pcg32.h"

#include <cmath>

namespace qel {

void Pcg32::seed(uint64_t seed_value, uint64_t stream) {
    _state = 0;
    _inc = (stream << 1u) | 1u;
    next_u32();
    _state += seed_value;
    next_u32();
}

uint32_t Pcg32::next_u32() {
    const uint64_t old = _state;
    _state = old * MULTIPLIER + _inc;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Pcg32::next_real() {
    // 2^-32 is exact and the product has at most 32 significant bits, so the
    // result is exact in a double and strictly below 1.
    return static_cast<double>(next_u32()) * (1.0 / 4294967296.0);
}

double Pcg32::range_real(double lo, double hi) { return lo + next_real() * (hi - lo); }

uint32_t Pcg32::bounded(uint32_t bound) {
    if (bound == 0) return 0;
    // 2^32 mod bound, computed in 32 bits: the outputs below it are the ones
    // that would make the low residues more likely.
    const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    for (;;) {
        const uint32_t r = next_u32();
        if (r >= threshold) return r % bound;
    }
}

uint64_t Pcg32::_bounded64(uint64_t bound) {
    // bound > 2^32 here: two outputs per attempt, high word first.
    const uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const uint64_t hi = next_u32();
        const uint64_t lo = next_u32();
        const uint64_t r = (hi << 32u) | lo;
        if (r >= threshold) return r % bound;
    }
}

int64_t Pcg32::range_int(int64_t lo, int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);  // count - 1
    uint64_t offset = 0;
    if (span < 0xffffffffULL) {
        offset = bounded(static_cast<uint32_t>(span + 1));
    } else if (span == 0xffffffffULL) {
        offset = next_u32();
    } else if (span == UINT64_MAX) {
        const uint64_t h = next_u32();
        offset = (h << 32u) | next_u32();
    } else {
        offset = _bounded64(span + 1);
    }
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + offset);
}

size_t Pcg32::_index_below(size_t n) {
    if (n <= 0xffffffffULL) return bounded(static_cast<uint32_t>(n));
    return static_cast<size_t>(_bounded64(n));
}

double Pcg32::normal(double mean, double deviation) {
    const double u1 = 1.0 - next_real();  // (0, 1]: log stays finite
    const double u2 = next_real();
    const double radius = std::sqrt(-2.0 * std::log(u1));
    return mean + deviation * radius * std::cos(6.283185307179586 * u2);
}

}  // namespace qel
