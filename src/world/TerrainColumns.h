#pragma once
// The column fill: turns a pixel height list into land in the marker colour.
// Gentle segments follow a cosine-eased curve; runs of steep segments falling
// the same way merge into one cliff whose face bulges out above and recedes
// below (an overhang). Whole numbers only.

#include <cstdint>
#include <vector>

#include "world/RgbaView.h"

namespace qel {

class TerrainColumns {
public:
    // Side margin of the fill for a classic type: 0 for the types whose land
    // runs to the arena's edges (4, 5, 8, 9), else 32. Custom terrain uses its
    // border padding instead.
    static int32_t margin_for_type(int type);

    // Sample k sits at column k * (W - 2m) / (L - 1) + m, its surface 32 px
    // below its height value. Nothing is drawn for fewer than two samples.
    static void fill(const RgbaView& image, const std::vector<int32_t>& heights, int32_t margin);

    // The pixel, or transparent black outside the picture.
    static void safe_pixel(const RgbaView& image, int64_t x, int64_t y, uint8_t out[4]);
};

}  // namespace qel
