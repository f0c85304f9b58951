/*
 * Turns doubles and a mover's state into integers or hex text for hashing and tracing, exact to
 * the bit except in x16, which rounds.
 */
#include "match/MoverBits.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "core/PixelMover.h"
#include "platform/det/DetHasher.h"

namespace qel {

// 1.53125 gives 24.5 and so 25; -1.53125 gives -25.
int64_t MoverBits::x16(double v) { return static_cast<int64_t>(std::llround(v * 16.0)); }

// Unlike ==, this tells 0.0 from -0.0.
int64_t MoverBits::bits(double v) { return std::bit_cast<int64_t>(v); }

int64_t MoverBits::flags(const PixelMover& m) {
    return (m.on_ground ? 1 : 0) | (m.frozen ? 2 : 0) | (m.flight_mode ? 4 : 0) | (m.knocked ? 8 : 0);
}

void MoverBits::add_mover(DetHasher& h, const PixelMover& m) {
    h.add_int(bits(m.pos_x)).add_int(bits(m.pos_y)).add_int(bits(m.vel_x)).add_int(bits(m.vel_y)).add_int(flags(m));
}

std::string MoverBits::hex(double v) {
    const uint64_t b = std::bit_cast<uint64_t>(v);
    // Sixteen digits and the final zero; 1.0 reads 000000000000f03f.
    char out[17];
    // Little-endian byte order: the lowest byte first.
    for (int i = 0; i < 8; ++i) std::snprintf(out + 2 * i, 3, "%02x", static_cast<unsigned>((b >> (8 * i)) & 0xff));
    return std::string(out, 16);
}

}  // namespace qel
