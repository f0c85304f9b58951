/*
 * Folds integers, reals and bytes into one running state, all of them through add_bytes.
 */
#include "ProbeHash.h"

#include <bit>

namespace qel {

void ProbeHash::add_bytes(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        _h ^= data[i];
        _h *= 0x100000001b3ULL;
    }
}

void ProbeHash::add_u64(uint64_t v) {
    uint8_t b[8];
    // Shifting fixes the byte order on any host: 0x0102 feeds 02, then 01.
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    add_bytes(b, 8);
}

void ProbeHash::add_f64(double v) { add_u64(std::bit_cast<uint64_t>(v)); }

}  // namespace qel
