#pragma once
// The two art-file map types whose land is not a plain height line: Sky
// Castles (six towers with set pieces and scattered sprites) and Rod'Or
// Areririd (a height line with four raised ledges and two plank bridges).

#include <cstdint>
#include <vector>

#include "world/OriginalArt.h"
#include "world/OriginalMap.h"

namespace qel {

class OriginalSpecials {
public:
    static OriginalMap::Result sky_castles(const OriginalArt::Resources& res, int64_t seed, OriginalMap::Size size);
    static OriginalMap::Result rod_or_areririd(const OriginalArt::Resources& res, int64_t seed, OriginalMap::Size size);
    // The 20 x 20 plank colours built from bank16 sprite 5 (empty when the
    // art has none).
    static std::vector<uint32_t> plank(const OriginalArt::Resources& res);
};

}  // namespace qel
