#pragma once
// The round body of a mover at half resolution, per radius: its disc raster,
// the raster cut into 2 x 2 blocks, the blocks on the rim, the bottom blocks
// of the ground test, and the full-resolution pixel rim of the flight and
// shaped-body tests. Computed once per radius and kept for the life of the
// process, so a step only walks lists.
//
// The raster spans offsets -r .. r-1 on both axes from the body centre: the
// row and column at +r are never part of it, so a body of radius 16 covers
// 32 x 32 pixels, 16 x 16 blocks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Vec2.h"

namespace qel {

class RoundBodyCells {
public:
    // Radii are clamped into 0 .. MAX_RADIUS; no unit comes near it.
    static constexpr int MAX_RADIUS = 1024;

    struct Block {
        int bx = 0;
        int by = 0;
        int count = 0;
        // Raster pixels of the block as offsets from the centre.
        std::array<Vec2i, 4> px{};
    };

    static const RoundBodyCells& of(int radius);

    int r = 0;
    // Side of the block grid: max(r, 1).
    int side = 1;
    // Non-empty blocks, by ascending, then bx ascending.
    std::vector<Block> all;
    // Indices into `all` of the blocks lacking an edge neighbour.
    std::vector<int> rim;
    // Indices into `all` of the blocks that can carry the body (ground test).
    std::vector<int> bottom;
    // Offsets of the pixel rim, y ascending, then x ascending.
    std::vector<Vec2i> rim_px;

    bool has_block(int64_t bx, int64_t by) const {
        if (bx < 0 || by < 0 || bx >= side || by >= side) return false;
        return _set[static_cast<size_t>(by * side + bx)] != 0;
    }
    bool in_raster(int x, int y) const {
        if (x < 0 || y < 0 || x >= 2 * r || y >= 2 * r) return false;
        return _raster[static_cast<size_t>(y * 2 * r + x)] != 0;
    }

private:
    explicit RoundBodyCells(int radius);
    std::vector<uint8_t> _set;
    std::vector<uint8_t> _raster;
};

}  // namespace qel
