// The half-resolution round body checked against a plain, unoptimised reading
// of its rules: the disc raster, its 2 x 2 blocks, rim and bottom blocks, the
// full-resolution pixel rim, and the rim-cell test with other units counted
// (which the mover answers through a shortlist of nearby bodies).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/ClassicRNG.h"
#include "core/PixelMover.h"
#include "core/RoundBodyCells.h"
#include "core/TowerShape.h"
#include "core/mover/MoverArena.h"
#include "platform/image/Image.h"

namespace qel {
namespace {

using test::MoverArena;

// Largest k >= 0 with d*d + k*k - max(d, k) <= r*r.
int half_width(int d, int r) {
    // Each larger k only raises the sum, so the first k that fails ends the search. For d = r =
    // 16, k = 4 gives 256 + 16 - 16 = 256 and fits, k = 5 gives 265 and does not, so the answer is
    // 4.
    int k = 0;
    while (d * d + (k + 1) * (k + 1) - std::max(d, k + 1) <= r * r) ++k;
    return k;
}

// Coordinates count from the top left of the 2r square, with the centre at (r, r). The square has
// no column or row 2r, so a full-width row reaches one pixel further left than right.
bool ref_raster(int x, int y, int r) {
    if (x < 0 || y < 0 || x >= 2 * r || y >= 2 * r) return false;
    return std::abs(x - r) <= half_width(std::abs(y - r), r);
}

// Centre-relative and without the max() term, so it is slimmer than the raster: at r = 16 the top
// row holds one pixel here and nine there.
bool ref_disc(int x, int y, int r) { return x >= -r && x < r && y >= -r && y < r && x * x + y * y <= r * r; }

TEST(RoundBodyCells, RasterOfRadius16HasTheListedRows) {
    const RoundBodyCells& b = RoundBodyCells::of(16);
    // Half widths of rows 0 to 15, from the top down to just above the centre.
    const int expected[16] = {4, 6, 8, 10, 11, 12, 13, 13, 14, 14, 15, 15, 16, 16, 16, 16};
    for (int y = 0; y < 32; ++y) {
        // Rows below the centre mirror those above: row 17 takes entry 15 and row 31 takes entry
        // 1. Entry 0 serves the top row alone, as its mirror would be row 32.
        const int k = y < 16 ? expected[y] : (y == 16 ? 16 : expected[32 - y]);
        for (int x = -1; x <= 32; ++x) {
            const bool in = x >= 16 - k && x <= std::min(16 + k, 31);
            EXPECT_EQ(b.in_raster(x, y), in) << x << "," << y;
        }
    }
}

TEST(RoundBodyCells, BlocksRimAndBottomFollowTheRaster) {
    for (int r : {1, 2, 3, 5, 8, 11, 16, 21, 32}) {
        const RoundBodyCells& b = RoundBodyCells::of(r);
        // The scan goes one pixel past every side, where the answer must be false. It asserts
        // because the block checks below build on this raster.
        for (int y = -1; y <= 2 * r; ++y)
            for (int x = -1; x <= 2 * r; ++x) ASSERT_EQ(b.in_raster(x, y), ref_raster(x, y, r)) << r;

        std::vector<std::pair<int, int>> blocks;
        std::set<std::pair<int, int>> set;
        const int side = std::max(r, 1);
        // Walks b.all in step with the row-by-row scan, so the order of the blocks is checked
        // along with their content.
        size_t i = 0;
        for (int by = 0; by < side; ++by) {
            for (int bx = 0; bx < side; ++bx) {
                // Pixels relative to the centre, hence the - r. As sets they compare equal in
                // whatever order the block lists them.
                std::set<std::pair<int, int>> px;
                for (int j = 0; j < 2; ++j)
                    for (int k = 0; k < 2; ++k)
                        if (ref_raster(2 * bx + k, 2 * by + j, r)) px.emplace(2 * bx + k - r, 2 * by + j - r);
                // A block without a single raster pixel is not stored and must not advance i.
                if (px.empty()) continue;
                ASSERT_LT(i, b.all.size()) << r;
                const RoundBodyCells::Block& got = b.all[i++];
                EXPECT_EQ(got.bx, bx) << r;
                EXPECT_EQ(got.by, by) << r;
                std::set<std::pair<int, int>> got_px;
                for (int k = 0; k < got.count; ++k) got_px.emplace(got.px[static_cast<size_t>(k)].x, got.px[static_cast<size_t>(k)].y);
                EXPECT_EQ(got_px, px) << r << " block " << bx << "," << by;
                blocks.emplace_back(bx, by);
                set.emplace(bx, by);
            }
        }
        // Catches surplus blocks at the end of the list.
        EXPECT_EQ(i, b.all.size()) << r;

        // Both lists hold indexes into b.all, not coordinates. They need a second pass because a
        // block's neighbours are known only once the set is complete.
        std::vector<int> rim, bottom;
        for (size_t n = 0; n < blocks.size(); ++n) {
            const auto [bx, by] = blocks[n];
            // One absent side neighbour makes a rim block; a gap at a diagonal does not count.
            if (!set.count({bx - 1, by}) || !set.count({bx + 1, by}) || !set.count({bx, by - 1}) ||
                !set.count({bx, by + 1}))
                rim.push_back(static_cast<int>(n));
            // Looks at the four pixels right beneath the block. A block is a bottom block when
            // none of them belongs to the raster.
            bool below = false;
            for (int j = 2; j <= 3; ++j)
                for (int k = 0; k <= 1; ++k) below = below || ref_raster(2 * bx + k, 2 * by + j, r);
            if (2 * by + 3 >= 2 * r || !below) bottom.push_back(static_cast<int>(n));
        }
        EXPECT_EQ(b.rim, rim) << r;
        EXPECT_EQ(b.bottom, bottom) << r;

        std::vector<std::pair<int, int>> rim_px;
        for (int y = -r; y < r; ++y)
            for (int x = -r; x < r; ++x) {
                // The pixel rim comes from the plain disc, not the raster, and here diagonal
                // neighbours count too.
                if (!ref_disc(x, y, r)) continue;
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx || dy) && !ref_disc(x + dx, y + dy, r)) edge = true;
                if (edge) rim_px.emplace_back(x, y);
            }
        std::vector<std::pair<int, int>> got_rim;
        for (const Vec2i& p : b.rim_px) got_rim.emplace_back(p.x, p.y);
        EXPECT_EQ(got_rim, rim_px) << r;
    }
}

// The unit cell of the rules, asked of every other registered body in turn.
bool ref_unit_cell(const PixelMover& self, int64_t gx, int64_t gy) {
    // Cell (gx, gy) covers the pixels 2gx to 2gx+1 by 2gy to 2gy+1. The walk needs self to be in a
    // living world, since world() is null otherwise.
    for (const PixelMover* o : self.world()->_all_movers()) {
        if (o == &self) continue;
        // Only self's own list is consulted; being on the other body's list changes nothing.
        if (std::find(self.ignored_movers.begin(), self.ignored_movers.end(), o) != self.ignored_movers.end())
            continue;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const double px = static_cast<double>(2 * gx + i), py = static_cast<double>(2 * gy + j);
                if (o->tower_shape) {
                    if (o->_tower_holds(px, py)) return true;
                } else if (o->use_rect_collision) {
                    // Both edges are inclusive: a width of 21 at x 130.25 claims pixels 120 to
                    // 140.
                    if (std::fabs(px - o->pos_x) <= o->rect_w / 2.0 &&
                        std::fabs(py - (o->pos_y + o->rect_y_offset)) <= o->rect_h / 2.0)
                        return true;
                }
            }
        if (o->tower_shape || o->use_rect_collision) continue;
        // The fraction is cut off, so a collision radius of 11.7 counts as 11.
        const int orad = static_cast<int>(o->player_collision_radius);
        // A coarse box test. Flooring and halving shift a body by less than 2 px, so the margin of
        // 4 drops no cell that the block lookup would accept.
        if (std::fabs(o->pos_x - 2.0 * gx) > orad + 4 || std::fabs(o->pos_y - 2.0 * gy) > orad + 4) continue;
        // Floor and shift both round towards minus infinity, which keeps the grid even across
        // zero: x -3.5 with radius 11 gives -4 - 11 = -15, then -8, where a division would give
        // -7.
        const int64_t ol = (static_cast<int64_t>(std::floor(o->pos_x)) - orad) >> 1;
        const int64_t ot = (static_cast<int64_t>(std::floor(o->pos_y)) - orad) >> 1;
        if (RoundBodyCells::of(orad).has_block(gx - ol, gy - ot)) return true;
    }
    return false;
}

bool ref_cells_hit(const PixelMover& self, const PixelTerrain& t, int64_t cx, int64_t cy) {
    const RoundBodyCells& b = RoundBodyCells::of(self.radius);
    const int64_t l = (cx - self.radius) >> 1, top = (cy - self.radius) >> 1;
    // Only rim blocks are asked, so land or a unit touching nothing but inner blocks is no hit.
    for (int i : b.rim) {
        const int64_t gx = l + b.all[static_cast<size_t>(i)].bx, gy = top + b.all[static_cast<size_t>(i)].by;
        bool solid = false;
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) solid = solid || t.is_solid(static_cast<int>(2 * gx + k), static_cast<int>(2 * gy + j));
        // The cell's lower pixel row decides about water: with the line at 170.5 and radius 13 the
        // limit is 196.5, so cells from gy = 98 down are solid.
        if (solid || static_cast<double>(2 * gy + 1) > self.water_floor_y + 2.0 * self.radius ||
            ref_unit_cell(self, gx, gy))
            return true;
    }
    return false;
}

// Negative centres, fractional positions, odd radii and every body kind: the
// shortlist the mover keeps must never drop a body that can claim a cell.
TEST(RoundBodyCells, CellsHitWithUnitsMatchesThePlainRule) {
    MoverArena arena(240, 200);
    arena.fill(150, 150, 240, 200).fill(0, 190, 60, 200);
    PixelTerrain* t = arena.build();

    PixelMover self, round_a, round_b, rect, tower, ignored;
    self.init(*t->world(), 13);
    self.water_floor_y = 170.5;
    round_a.init(*t->world(), 16);
    round_a.set_position(60.9, 40.2);
    round_b.init(*t->world(), 9);
    // Set after init, which makes the collision radius equal to the body radius.
    round_b.player_collision_radius = 11.7;
    round_b.set_position(-3.5, 90.0);
    rect.init(*t->world(), 16);
    rect.set_tower_shape(21, 34);
    rect.set_position(130.25, 60.5);
    Image pic(15, 27);
    // Leaves clear columns at both sides, so the silhouette is narrower than its picture.
    pic.fill_rect({2, 0, 11, 27}, Color8{200, 200, 200, 255});
    tower.init(*t->world(), 16);
    tower.set_tower_mask(TowerShape::for_texture(pic));
    tower.set_position(190.6, 100.0);
    ignored.init(*t->world(), 16);
    ignored.set_position(20, 150);
    // Still registered and inside the sampled area, so forgetting the ignore list would show up as
    // extra hits.
    self.ignored_movers.push_back(&ignored);

    // Fixed seeds give the same centres on every run.
    ClassicRNG rng(77, -9);
    int hits = 0;
    for (int n = 0; n < 3000; ++n) {
        // Centres start at -30 to cover negative cells. The body itself never moves, as _cells_hit
        // takes the centre as arguments.
        const int64_t cx = rng.next_bounded(280) - 30, cy = rng.next_bounded(240) - 30;
        const bool want = ref_cells_hit(self, *t, cx, cy);
        ASSERT_EQ(self._cells_hit(cx, cy, true), want) << cx << "," << cy;
        hits += want ? 1 : 0;
    }
    // Guards against a one-sided sample, where a constant answer would nearly pass.
    EXPECT_GT(hits, 300);
    EXPECT_LT(hits, 2700);
}

// Ground cells: the blocks laid one pixel lower, only bottom blocks, and in
// the landing test only the rows at least round(r / 2) below the centre.
bool ref_ground(const PixelMover& self, const PixelTerrain& t, int64_t cx, int64_t cy, bool with_units,
                int64_t min_y) {
    const int r = self.radius;
    const RoundBodyCells& b = RoundBodyCells::of(r);
    // The extra pixel comes before the halving, so it moves the blocks only when cy - r is odd: 85
    // becomes cell 43 instead of 42, while 84 stays at 42.
    const int64_t l = (cx - r) >> 1, top = (cy - r + 1) >> 1;
    for (const RoundBodyCells::Block& blk : b.all) {
        // Measures the row just under the block from the centre. With r = 15 and min_y = 8 the
        // rows by = 11 and lower remain, with min_y = 0 those from 7.
        if (2 * blk.by + 2 - r < min_y) continue;
        // Worked out from the raster again instead of read from b.bottom, so an error in that list
        // cannot hide.
        bool below = false;
        for (int j = 2; j <= 3; ++j)
            for (int k = 0; k <= 1; ++k) below = below || ref_raster(2 * blk.bx + k, 2 * blk.by + j, r);
        if (2 * blk.by + 3 < 2 * r && below) continue;
        const int64_t gx = l + blk.bx, gy = top + blk.by;
        bool solid = false;
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) solid = solid || t.is_solid(static_cast<int>(2 * gx + k), static_cast<int>(2 * gy + j));
        if (solid || static_cast<double>(2 * gy + 1) > self.water_floor_y + 2.0 * r ||
            (with_units && ref_unit_cell(self, gx, gy)))
            return true;
    }
    return false;
}

TEST(RoundBodyCells, GroundTestMatchesThePlainRule) {
    MoverArena arena(240, 200);
    // A jagged line between y 120 and 142, where neighbouring columns differ by 7 or 16 px.
    arena.ground(0, 240, [](int x) { return 120 + (x * 7) % 23; });
    PixelTerrain* t = arena.build();
    PixelMover self, under, rect;
    self.init(*t->world(), 15);
    under.init(*t->world(), 16);
    under.player_collision_radius = 18.4;
    under.set_position(80.7, 70.3);
    rect.init(*t->world(), 16);
    rect.set_tower_shape(19, 30);
    rect.set_position(170.5, 60.0);

    ClassicRNG rng(5, -3);
    int ground = 0, on_units = 0;
    for (int n = 0; n < 2000; ++n) {
        const double x = rng.next_bounded(2600) / 10.0 - 10.0, y = rng.next_bounded(1600) / 10.0;
        // Odd rounds use the landing test, even ones the full test.
        const bool landing = (n & 1) != 0;
        self.set_position(x, y);
        // Cleared by hand so that the flag compared below can only come from this call.
        self._rests_on_unit = false;
        self._check_ground(landing);
        const int64_t cx = static_cast<int64_t>(std::floor(x)), cy = static_cast<int64_t>(std::floor(y));
        const int64_t min_y = landing ? 8 : 0;  // round(15 * 0.5) = round(7.5), halves away from zero
        // Tested without units first, because the body rests on a unit only when neither land nor
        // water carries it.
        const bool bare = ref_ground(self, *t, cx, cy, false, min_y);
        const bool any = bare || ref_ground(self, *t, cx, cy, true, min_y);
        ASSERT_EQ(self.on_ground, any) << x << "," << y << " landing " << landing;
        ASSERT_EQ(self._rests_on_unit, any && !bare) << x << "," << y;
        ground += any ? 1 : 0;
        on_units += (any && !bare) ? 1 : 0;
    }
    EXPECT_GT(ground, 100);
    // Makes sure the rarer case, a unit as the only support, was really met.
    EXPECT_GT(on_units, 10);
}

}  // namespace
}  // namespace qel
