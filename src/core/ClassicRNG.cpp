/*
 * Produces random words in blocks of 256. The constructor puts the seed in _rsl, _key_schedule()
 * mixes it into the state _mem, and _generate() then overwrites _rsl with results. _next_raw()
 * hands these out and refills the block when it runs dry, and every public draw goes through it.
 */
#include "core/ClassicRNG.h"

#include "platform/log/Log.h"

namespace qel {

namespace {

// The reference mix of eight words, in its published statement order.
inline void mix(uint32_t (&s)[8]) {
    uint32_t& a = s[0];
    uint32_t& b = s[1];
    uint32_t& c = s[2];
    uint32_t& d = s[3];
    uint32_t& e = s[4];
    uint32_t& f = s[5];
    uint32_t& g = s[6];
    uint32_t& h = s[7];
    a ^= b << 11; d += a; b += c;
    b ^= c >> 2;  e += b; c += d;
    c ^= d << 8;  f += c; d += e;
    d ^= e >> 16; g += d; e += f;
    e ^= f << 10; h += e; f += g;
    f ^= g >> 4;  a += f; g += h;
    g ^= h << 8;  b += g; h += a;
    h ^= a >> 9;  c += h; a += b;
}

}  // namespace

ClassicRNG::ClassicRNG(std::span<const int64_t> seed) {
    const size_t n = seed.size() < static_cast<size_t>(SIZE) ? seed.size() : SIZE;
    for (size_t i = 0; i < n; ++i) {
        // The mask keeps the low 32 bits, so a salt of -1 becomes the word 4294967295.
        _rsl[i] = static_cast<uint32_t>(static_cast<uint64_t>(seed[i]) & MASK);
    }
    _key_schedule();
}

ClassicRNG::ClassicRNG(std::initializer_list<int64_t> seed)
    : ClassicRNG(std::span<const int64_t>(seed.begin(), seed.size())) {}

ClassicRNG::ClassicRNG(int64_t seed, int64_t salt) : ClassicRNG({seed, salt}) {}

void ClassicRNG::_key_schedule() {
    uint32_t s[8];
    for (uint32_t& w : s) w = GOLDEN_RATIO;
    for (int i = 0; i < 4; ++i) mix(s);

    for (int i = 0; i < SIZE; i += 8) {
        for (int j = 0; j < 8; ++j) s[j] += _rsl[i + j];
        mix(s);
        for (int j = 0; j < 8; ++j) _mem[i + j] = s[j];
    }
    // The first pass carries each seed word only forward. This second one feeds the state through
    // again, so that late seed words also affect the early part of _mem.
    for (int i = 0; i < SIZE; i += 8) {
        for (int j = 0; j < 8; ++j) s[j] += _mem[i + j];
        mix(s);
        for (int j = 0; j < 8; ++j) _mem[i + j] = s[j];
    }
    _generate();
    _cnt = SIZE;
}

void ClassicRNG::_generate() {
    _cc += 1;
    _bb += _cc;
    for (int i = 0; i < SIZE; ++i) {
        // The old word is saved because _mem[i] is overwritten below, before _bb is computed from
        // it.
        const uint32_t x = _mem[i];
        switch (i & 3) {
            case 0: _aa ^= _aa << 13; break;
            case 1: _aa ^= _aa >> 6; break;
            case 2: _aa ^= _aa << 2; break;
            default: _aa ^= _aa >> 16; break;
        }
        _aa = _mem[(i + 128) & 255] + _aa;
        const uint32_t y = _mem[(x >> 2) & 255] + _aa + _bb;
        _mem[i] = y;
        _bb = _mem[(y >> 10) & 255] + x;
        _rsl[i] = _bb;
    }
}

uint32_t ClassicRNG::_next_raw() {
    if (_cnt == 0) {
        _generate();
        _cnt = SIZE;
    }
    --_cnt;
    return _rsl[_cnt];
}

int32_t ClassicRNG::next_int() {
    return static_cast<int32_t>(_next_raw());
}

int32_t ClassicRNG::_bounded_remainder(int32_t max_val) {
    // Values above the threshold are drawn again so that each remainder is equally likely. For a
    // bound of 10, 4294967296 % 10 is 6, so the top 6 values are rejected and the 4294967290 left
    // divide evenly by 10. One call may therefore use several words.
    const int64_t threshold = 2147483647LL - (4294967296LL % max_val);
    int64_t v = next_int();
    while (v > threshold) v = next_int();
    // Floor remainder: the mathematical modulo in 0 .. max_val-1.
    int64_t r = v % max_val;
    // In C++ the remainder takes the sign of v: -7 % 10 is -7, which becomes 3 here.
    if (r < 0) r += max_val;
    return static_cast<int32_t>(r);
}

int32_t ClassicRNG::next_bounded(int32_t max_val) {
    if (max_val <= 0) {
        Log::error("ClassicRNG.next_bounded: max must be positive");
        return 0;
    }
    return _bounded_remainder(max_val);
}

int32_t ClassicRNG::next_bounded_fast(int32_t max_val) {
    if (max_val <= 0) {
        Log::error("ClassicRNG.next_bounded_fast: max must be positive");
        return 0;
    }
    if ((max_val & (max_val - 1)) == 0) {
        const uint64_t u = _next_raw();
        // Scales the word as a fraction of 2^32. With a bound of 8, the word 3221225472 is three
        // quarters of the range and gives 6. The product needs 64 bits.
        return static_cast<int32_t>((static_cast<uint64_t>(max_val) * u) >> 32);
    }
    return _bounded_remainder(max_val);
}

}  // namespace qel
