#pragma once
// Integer discs and baked disc pictures for visual effects (comet and glint
// sprites of the spell behaviours). The rows are the terrain's own disc
// rows, so an effect disc matches a dug crater pixel for pixel.

#include <array>
#include <vector>

#include "platform/image/Image.h"

namespace qel {

class OriginalRaster {
public:
    // [row offset, first column offset, last column offset], top to bottom,
    // for offsets -|r| .. |r|.
    static std::vector<std::array<int, 3>> disc_spans(int r);

    struct Disc {
        int cx = 0, cy = 0;  // centre, relative to origin
        int radius = 0;
        float r = 1, g = 1, b = 1;  // colour, 0..1
        int alpha = 256;            // in 256ths
    };
    // Discs composited in list order into size_x x size_y pixels; centre
    // (0, 0) lies at (origin_x, origin_y).
    static Image bake_discs(const std::vector<Disc>& discs, int size_x, int size_y, int origin_x, int origin_y);
};

}  // namespace qel
