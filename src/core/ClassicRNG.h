#pragma once
// The arena generator: ISAAC on 32-bit words with a 256-word state.
//
// Every classic arena, the start positions and the shrine clouds are drawn
// from this generator, so the seeding, the order in which result words are
// read (from word 255 downward, as the reference's reading macro does) and the
// rule of each bounded draw are part of the map format: two peers that differ
// in any of them build different arenas.
//
// Callers seed with [seed, salt]; the salt keeps the sequences of different
// uses apart (-1 arena shapes, -2 start positions, -7 shrine clouds).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace qel {

class ClassicRNG {
public:
    static constexpr uint32_t MASK = 4294967295u;
    static constexpr uint32_t GOLDEN_RATIO = 2654435769u;
    static constexpr int SIZE = 256;

    // The first min(n, 256) entries, reduced to their low 32 bits, become the
    // seed words; the rest are zero.
    explicit ClassicRNG(std::span<const int64_t> seed);
    ClassicRNG(std::initializer_list<int64_t> seed);
    // The usual form: [seed, salt].
    ClassicRNG(int64_t seed, int64_t salt);

    // The next result word as a signed 32-bit value.
    int32_t next_int();
    // 0 .. max_val-1 by rejection and floor remainder: the low bits for a
    // power of two. A bound <= 0 logs, returns 0 and draws nothing.
    int32_t next_bounded(int32_t max_val);
    // 0 .. max_val-1; for a power of two the top bits of one word, otherwise
    // exactly next_bounded. The two differ by design: each caller names one.
    int32_t next_bounded_fast(int32_t max_val);

    // Result words not yet read (0..256).
    int remaining() const { return _cnt; }

private:
    void _key_schedule();
    void _generate();
    uint32_t _next_raw();
    int32_t _bounded_remainder(int32_t max_val);

    std::array<uint32_t, SIZE> _rsl{};
    std::array<uint32_t, SIZE> _mem{};
    uint32_t _aa = 0;
    uint32_t _bb = 0;
    uint32_t _cc = 0;
    int _cnt = 0;
};

}  // namespace qel
