#pragma once
// Ashen Shrines land: eased control points, roughness, mesas, basins, a
// valley, edge ramps, arches, spires, ledges and floating islands, all on the
// arena stream; and the cloud sprites laid into the finished picture on a
// stream of their own (salt -7).

#include <cstdint>
#include <vector>

#include "world/IndexPicture.h"
#include "world/OriginalMap.h"
#include "world/Pic.h"

namespace qel {

class AshenShrinesGen {
public:
    static constexpr int32_t EDGE_IN = 150;

    static int64_t ease(int64_t a, int64_t b, int64_t t);
    static OriginalMap::Shape shape(int32_t w, int32_t h, int64_t seed);
    static void clouds(IndexPicture& pic, const std::vector<Pic>& sprites, int64_t seed);
};

}  // namespace qel
