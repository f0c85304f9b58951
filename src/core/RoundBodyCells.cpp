/*
 * Looks up or builds the tables of one radius. The constructor fills the raster from the disc's
 * row widths, cuts it into blocks, then picks rim and bottom blocks by looking at their
 * neighbours, so raster and block set must be complete before that step. The pixel rim comes from
 * the disc test itself, not from the raster.
 */
#include "core/RoundBodyCells.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "core/DiscRows.h"
#include "core/UnitMask.h"

namespace qel {

const RoundBodyCells& RoundBodyCells::of(int radius) {
    // Movers run on the main thread only; the lock keeps a stray reader of
    // another thread (a tool, a test) from seeing a half-built entry.
    static std::mutex lock;
    static std::map<int, std::unique_ptr<RoundBodyCells>> cache;
    // Clamping comes before the lookup, so all radii above 1024 share one entry. Entries are never
    // erased, which keeps returned references valid.
    const int r = std::clamp(radius, 0, MAX_RADIUS);
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = cache[r];
    if (!slot) slot.reset(new RoundBodyCells(r));
    return *slot;
}

RoundBodyCells::RoundBodyCells(int radius) : r(radius), side(std::max(radius, 1)) {
    const int d = 2 * r;
    _raster.assign(static_cast<size_t>(d) * static_cast<size_t>(d), 0);
    if (r > 0) {
        const std::vector<int>& hw = DiscRows::half_widths(r);
        for (int y = 0; y < d; ++y) {
            const int k = hw[static_cast<size_t>(std::abs(y - r) + r)];
            // A row with k = r would span 0 .. 2r; the clamp cuts column 2r, which the raster does
            // not have.
            for (int x = std::max(0, r - k); x <= std::min(d - 1, r + k); ++x)
                _raster[static_cast<size_t>(y * d + x)] = 1;
        }
    }

    _set.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    for (int by = 0; by < side; ++by) {
        for (int bx = 0; bx < side; ++bx) {
            Block b;
            b.bx = bx;
            b.by = by;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    if (in_raster(2 * bx + i, 2 * by + j))
                        b.px[static_cast<size_t>(b.count++)] = Vec2i{2 * bx + i - r, 2 * by + j - r};
            if (b.count == 0) continue;
            _set[static_cast<size_t>(by * side + bx)] = 1;
            all.push_back(b);
        }
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const Block& b = all[i];
        // Neighbours outside the grid count as missing, so blocks on its border are rim.
        if (!has_block(b.bx - 1, b.by) || !has_block(b.bx + 1, b.by) || !has_block(b.bx, b.by - 1) ||
            !has_block(b.bx, b.by + 1))
            rim.push_back(static_cast<int>(i));
        // For r = 16 this holds at by = 15 (33 >= 32): the block below would lie outside the
        // raster.
        const bool last_row = 2 * b.by + 3 >= 2 * r;
        const bool open_below = !in_raster(2 * b.bx, 2 * b.by + 2) && !in_raster(2 * b.bx + 1, 2 * b.by + 2) &&
                                !in_raster(2 * b.bx, 2 * b.by + 3) && !in_raster(2 * b.bx + 1, 2 * b.by + 3);
        if (last_row || open_below) bottom.push_back(static_cast<int>(i));
    }

    const double rr = r;
    for (int y = -r; y < r; ++y) {
        for (int x = -r; x < r; ++x) {
            if (!UnitMask::in_disc(x, y, rr)) continue;
            // One of the eight neighbours outside the disc is enough; neighbours at offset r are
            // judged by the same formula.
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                    if ((dx != 0 || dy != 0) && !UnitMask::in_disc(x + dx, y + dy, rr)) edge = true;
            if (edge) rim_px.emplace_back(x, y);
        }
    }
}

}  // namespace qel
