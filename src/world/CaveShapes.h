#pragma once
// Shapes that the cave and platform layers of three classic types carve into
// or add to the land picture after the column fill, and the disc raster of
// the island caps and crystal drips.

#include <cstdint>
#include <vector>

#include "world/RgbaView.h"

namespace qel {

class CaveShapes {
public:
    using Layer = std::vector<int32_t>;

    // Verad Izize: land below the surface where the layer lines cross an even
    // number of times. Adds and removes land.
    static void apply_swamp(const RgbaView& image, const std::vector<Layer>& layers,
                            const Layer& profile);
    // Graveyard: floating platforms between layer 1 (top) and layer 0
    // (bottom). Only adds land.
    static void apply_graveyard(const RgbaView& image, const std::vector<Layer>& layers);
    // Goblin Caves: six interpolated layer lines cut tunnels and add pockets.
    static void apply_goblin(const RgbaView& image, const std::vector<Layer>& layers,
                             const Layer& profile);

    // Pixel (x, y) is in the disc when u^2 + v^2 - max(u, v) <= r^2. The
    // picture's last row is never filled; only empty pixels become white.
    static void stamp_disk(const RgbaView& image, int64_t cx, int64_t cy, int64_t r);
};

}  // namespace qel
