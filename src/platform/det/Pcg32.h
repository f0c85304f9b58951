#pragma once
// A small seedable generator: PCG32 (XSH-RR output, 64-bit LCG state) with the
// reference multiplier and seeding procedure, so a given (seed, stream) pair
// yields the reference sequence. It is the generator of the simulation's
// shared random sequence (reseeded every tick from the deterministic hash) and
// of the private generators of presentation and bots.
//
// Every draw below is defined by integer operations on the 32-bit outputs, so
// the same state gives the same results on every machine; the number of
// outputs each draw consumes is stated because callers depend on it:
//   next_u32      one output
//   next_real     one output: u / 2^32 as a double, in [0, 1), exact
//   range_real    one output: lo + next_real() * (hi - lo)
//   bounded(n)    one output or more: unbiased by rejection (outputs below
//                 2^32 mod n are discarded), result in [0, n)
//   range_int     bounded(hi - lo + 1) + lo for spans up to 2^32; wider spans
//                 take two outputs per attempt (high word first)
//   shuffle       Fisher-Yates from the last element down: for i = n-1 .. 1,
//                 swap element i with element bounded(i + 1)
//   normal        Box-Muller over two next_real draws; uses the platform's
//                 log/sqrt/cos, so it is for private use (presentation, bots),
//                 never for the simulation.

#include <cstdint>
#include <span>
#include <utility>

namespace qel {

class Pcg32 {
public:
    static constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
    // Stream used when the caller gives none (the increment of the reference
    // default initialiser is (DEFAULT_STREAM << 1) | 1).
    static constexpr uint64_t DEFAULT_STREAM = 0x6d1f1ce5ca4adeedULL;

    Pcg32() { seed(0x853c49e6748fea9bULL, DEFAULT_STREAM); }
    explicit Pcg32(uint64_t seed_value, uint64_t stream = DEFAULT_STREAM) { seed(seed_value, stream); }

    // Reference seeding: state 0, increment from the stream, step, add the
    // seed, step.
    void seed(uint64_t seed_value, uint64_t stream = DEFAULT_STREAM);

    uint32_t next_u32();
    double next_real();
    double range_real(double lo, double hi);
    // Uniform in [0, bound); 0 for a bound of 0 (no output consumed).
    uint32_t bounded(uint32_t bound);
    // Uniform in [lo, hi], both inclusive; the bounds may come in either order.
    int64_t range_int(int64_t lo, int64_t hi);
    double normal(double mean = 0.0, double deviation = 1.0);

    template <typename T>
    void shuffle(std::span<T> items) {
        for (size_t i = items.size(); i > 1; --i) {
            const size_t j = _index_below(i);
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }
    template <typename Container>
    void shuffle(Container& items) {
        shuffle(std::span<typename Container::value_type>(items.data(), items.size()));
    }

    // Raw state, for saving and restoring a generator exactly.
    uint64_t state() const { return _state; }
    uint64_t increment() const { return _inc; }
    void set_raw(uint64_t state, uint64_t increment) { _state = state; _inc = increment | 1u; }

    bool operator==(const Pcg32& other) const { return _state == other._state && _inc == other._inc; }

private:
    uint64_t _bounded64(uint64_t bound);
    size_t _index_below(size_t n);

    uint64_t _state = 0;
    uint64_t _inc = 1;
};

}  // namespace qel
