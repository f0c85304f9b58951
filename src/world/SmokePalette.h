#pragma once
// The "smoke" look of an art-file arena: the map palette turned into greys
// and embers. Near-black colours stay near-black, so what the terrain's
// hollow pass makes passable does not change with the look.

#include <cstdint>
#include <string_view>
#include <vector>

#include "world/OriginalArt.h"

namespace qel {

class SmokePalette {
public:
    static uint32_t colour(uint32_t rgb);
    // Every entry but 251..254 through colour().
    static std::vector<uint32_t> of(const std::vector<uint32_t>& palette);
    static std::vector<uint32_t> palette_for(const OriginalArt::Resources& res, int t, std::string_view look);
};

}  // namespace qel
