#pragma once
// The private generator of a cloud's picture: seeded from a hash of the
// whole-pixel centre, so every machine lays a cloud out alike, and never the
// match's shared sequence.

#include <cmath>
#include <cstdint>

#include "combat/Point2.h"
#include "platform/det/DetHasher.h"
#include "platform/det/Pcg32.h"

namespace qel {

class CloudLayout {
public:
    static Pcg32 generator_at(Point2 centre, int64_t kind) {
        const int64_t x = static_cast<int64_t>(std::floor(centre.x));
        const int64_t y = static_cast<int64_t>(std::floor(centre.y));
        return Pcg32(static_cast<uint64_t>(DetHasher::hash_ints({kind, x, y})));
    }
};

}  // namespace qel
