#pragma once
// How the hashes and the tick trace write a mover's numbers: the exact bits
// of a double, positions in sixteenths (halves away from zero), the mover's
// state flags, and the bits as little-endian hex text.

#include <cstdint>
#include <string>

namespace qel {

class DetHasher;
class PixelMover;

class MoverBits {
public:
    static int64_t x16(double v);
    static int64_t bits(double v);
    static int64_t flags(const PixelMover& m);
    // Position and velocity bits, then the flags.
    static void add_mover(DetHasher& h, const PixelMover& m);
    static std::string hex(double v);
};

}  // namespace qel
