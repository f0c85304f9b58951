#pragma once
// The chain lightning ball's contact test: its round 15 x 15 sprite scanned
// against a half-resolution mask of the arena whose 2 x 2 pixel cells are
// empty, terrain or unit. The mask is never stored: each cell is worked out
// when the scan reaches it from the terrain and from unit stamps rebuilt
// every step. All integer; the quirks of the earlier edition are kept:
// a window starting on an odd pixel is judged by the cell one pixel to the
// left (or above), only sprite rows and columns 0 to 13 are tested, and a
// scan that reaches the mask's last cell row reports no contact at all.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/UnitMask.h"
#include "core/Vec2.h"

namespace qel {

class PixelTerrain;

class ChainContactMask {
public:
    static constexpr int SPRITE_W = 15;
    static constexpr int RADIUS = 7;
    // Unit bodies larger than this side are clamped (a hotfixed size
    // cannot make the rasteriser allocate without bound).
    static constexpr int MAX_STAMP_SIZE = 512;

    // One row per y of 0..h-1: [first x, last x], or [-1, -1] when empty.
    using Rows = std::vector<std::pair<int, int>>;
    // Cached by the five arguments; the same list is returned again.
    static const Rows& disc_rows(int cx, int cy, int r, int w, int h);
    static bool in_rows(const Rows& rows, int x, int y);

    struct Stamp {
        const MoverSurface* tower = nullptr;
        // A tower stamp's unit: holes cut into the tower are looked up under it.
        uint64_t unit = 0;
        int64_t ml = 0, mt = 0, half = 0;
        Vec2i at;
        const Rows* rows = nullptr;
    };
    using Stamps = std::vector<Stamp>;
    static Stamps stamps(const UnitMask::Bodies& bodies);

    struct Contact {
        bool hit = false;
        int64_t x = 0, y = 0;
        bool unit = false;
        int64_t pixels = 0;
    };

    ChainContactMask(const PixelTerrain& terrain, const UnitMask& mask, const Stamps& stamps)
        : _terrain(terrain), _mask(mask), _stamps(stamps) {}
    // 0 empty, 1 terrain, 2 unit.
    int cell(int64_t cx, int64_t cy) const;
    Contact sprite_test(int64_t top, int64_t left, int64_t arena_width, int64_t arena_bottom) const;

private:
    const PixelTerrain& _terrain;
    const UnitMask& _mask;
    const Stamps& _stamps;
};

}  // namespace qel
