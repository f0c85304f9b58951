#pragma once
// The probe's running hash: FNV-1a 64 (offset basis 0xcbf29ce484222325,
// prime 0x100000001b3) over the little-endian bytes of each value fed in.
// Reals are fed as their binary64 bit patterns, so any differing bit shows.

#include <cstdint>
#include <string_view>

namespace qel {

class ProbeHash {
public:
    void add_u64(uint64_t v);
    void add_i64(int64_t v) { add_u64(static_cast<uint64_t>(v)); }
    void add_f64(double v);
    void add_bytes(const uint8_t* data, size_t size);
    uint64_t value() const { return _h; }

private:
    uint64_t _h = 0xcbf29ce484222325ULL;
};

}  // namespace qel
