#pragma once
// The pixels of one dig, in a single walk over the rows of its disc:
//   1. rim: the disc of radius r + rim_width; a pixel of alpha above 25 takes
//      the rim colour (the upper one above the centre row), hollow pixels
//      staying hollow;
//   2. erase: the disc of radius r becomes (0, 0, 0, 0);
//   3. hollow mask: on the grid of 2 x 2 cells, the cells of the disc of cell
//      radius r >> 1 around cell (cx >> 1, cy >> 1) make their solid pixels
//      hollow (alpha 254), so rim pixels sharing a cell with the coarse disc
//      are passable but stay visible.
// Each step decides a pixel from its own value only, so running the three
// steps pixel by pixel, in this order, gives exactly the picture that three
// whole passes give. Each row is cut where the three spans end and each
// piece runs only the steps that cover it: the erased span is one memset,
// and the per-pixel work is the thin rim ring, one word per pixel.

#include <cstdint>

#include "platform/image/Color8.h"
#include "platform/image/Image.h"
#include "platform/image/RectI.h"

namespace qel {

class DigPass {
public:
    static constexpr uint8_t HOLLOW_ALPHA = 254;
    // Pixels this faint or fainter keep their colour under the rim.
    static constexpr uint8_t RIM_MIN_ALPHA = 25;

    struct Params {
        int64_t cx = 0;
        int64_t cy = 0;
        int64_t radius = 0;     // below 0: nothing is erased
        int64_t rim_width = 0;  // 0 or more
        Color8 upper;           // rim rows above the centre row
        Color8 lower;           // the centre row and below
    };

    // In place; every write is clipped to the picture. Returns the bounding
    // box of the pixels the walk visited (empty when it visited none), which
    // holds every pixel it changed.
    static RectI run(Image& img, const Params& p);
};

}  // namespace qel
