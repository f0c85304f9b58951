// The round body at half resolution: world cells of terrain, water and
// other units, the rim and ground cell tests, and the point and touch tests
// against the other registered bodies.

#include "core/PixelMover.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/MoverRounding.h"
#include "core/MoverCellTest.h"
#include "core/PixelTerrain.h"
#include "core/UnitMask.h"

namespace qel {

using namespace mover_rounding;

// The limit handed on is two radii below water_floor_y: 500 with radius 8 gives 516.
MoverCellTest PixelMover::_cell_test() const { return MoverCellTest(_terrain(), water_floor_y + 2.0 * radius); }

// With units, _gather_near must have run for a box that holds this cell, because _unit_cell looks
// at nothing but the list it left.
bool PixelMover::_cell_solid(int64_t gx, int64_t gy, bool with_units) const {
    if (_cell_test().solid(gx, gy)) return true;
    return with_units && _unit_cell(gx, gy);
}

// Refills the shared list _near that _unit_cell reads, so a later call for another box replaces
// the earlier answer. Cell g holds pixels 2g and 2g + 1: cells 5 to 6 are pixels 10 to 13, asked
// as 8 to 15 with the margin.
void PixelMover::_gather_near(int64_t gx0, int64_t gy0, int64_t gx1, int64_t gy1) const {
    _near.clear();
    // Pixel box of the cells asked about, and of what each other body can
    // claim, both with a margin: a body outside can claim none of the cells.
    const double qx0 = static_cast<double>(2 * gx0) - 2, qx1 = static_cast<double>(2 * gx1 + 1) + 2;
    const double qy0 = static_cast<double>(2 * gy0) - 2, qy1 = static_cast<double>(2 * gy1 + 1) + 2;
    for (const PixelMover* o : _others()) {
        if (_skips(o)) continue;
        double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
        if (o->tower_shape) {
            o->_tower_origin(o->pos_x, o->pos_y, x0, y0);
            x1 = x0 + o->tower_shape->size;
            y1 = y0 + o->tower_shape->size;
        } else if (o->use_rect_collision) {
            const double oy = o->pos_y + o->rect_y_offset;
            x0 = o->pos_x - o->rect_w / 2.0;
            x1 = o->pos_x + o->rect_w / 2.0;
            y0 = oy - o->rect_h / 2.0;
            y1 = oy + o->rect_h / 2.0;
        } else {
            // Must stay at least as wide as the radius + 4 that _unit_cell accepts for a round
            // body, or bodies it would have found are dropped here.
            const double reach = static_cast<int>(o->player_collision_radius) + 6.0;
            x0 = o->pos_x - reach;
            x1 = o->pos_x + reach;
            y0 = o->pos_y - reach;
            y1 = o->pos_y + reach;
        }
        // Written so that a NaN position counts as near: the exact test decides.
        if (!(x1 < qx0) && !(x0 > qx1) && !(y1 < qy0) && !(y0 > qy1)) _near.push_back(o);
    }
}

bool PixelMover::_unit_cell(int64_t gx, int64_t gy) const {
    const double x0 = static_cast<double>(2 * gx), y0 = static_cast<double>(2 * gy);
    for (const PixelMover* o : _near) {
        if (o->tower_shape) {
            // One of the cell's four pixels inside the silhouette is enough to claim the cell.
            if (o->_tower_holds(x0, y0) || o->_tower_holds(x0 + 1, y0) || o->_tower_holds(x0, y0 + 1) ||
                o->_tower_holds(x0 + 1, y0 + 1))
                return true;
        } else if (o->use_rect_collision) {
            const double hw = o->rect_w / 2.0, hh = o->rect_h / 2.0;
            const double ocy = o->pos_y + o->rect_y_offset;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    if (std::fabs(x0 + i - o->pos_x) <= hw && std::fabs(y0 + j - ocy) <= hh) return true;
        } else {
            const int orad = static_cast<int>(o->player_collision_radius);
            if (std::fabs(o->pos_x - x0) > orad + 4 || std::fabs(o->pos_y - y0) > orad + 4) continue;
            // Turns the world cell into a block of the other body, placed on the same grid as this
            // one. With pos_x 41.7 and orad 10, ol is 31 >> 1 = 15, so world cell 17 is its block
            // 2.
            const int64_t ol = (floor_i(o->pos_x) - orad) >> 1;
            const int64_t ot = (floor_i(o->pos_y) - orad) >> 1;
            if (o->_collision_cells().has_block(gx - ol, gy - ot)) return true;
        }
    }
    return false;
}

// Centres a pixel apart can share the same cells: with r 8, cx 20 and 21 both give column 6.
// _walk_fit relies on this to reuse answers.
bool PixelMover::_cells_hit(int64_t cx, int64_t cy, bool with_units) const {
    const RoundBodyCells& body = _body();
    return _cells_hit_at((cx - body.r) >> 1, (cy - body.r) >> 1, with_units);
}

// Takes the body's top left cell, not its centre. Just the rim blocks are asked, so something
// lying wholly inside the rim goes unnoticed.
bool PixelMover::_cells_hit_at(int64_t l, int64_t t, bool with_units) const {
    const RoundBodyCells& body = _body();
    if (with_units) _gather_near(l, t, l + body.side - 1, t + body.side - 1);
    // Rock and water first, then the bodies near: the same answer as asking
    // each cell for all three.
    const MoverCellTest cells = _cell_test();
    for (int i : body.rim) {
        const RoundBodyCells::Block& b = body.all[static_cast<size_t>(i)];
        if (cells.solid(l + b.bx, t + b.by)) return true;
    }
    if (!with_units || _near.empty()) return false;
    for (int i : body.rim) {
        const RoundBodyCells::Block& b = body.all[static_cast<size_t>(i)];
        if (_unit_cell(l + b.bx, t + b.by)) return true;
    }
    return false;
}

bool PixelMover::_cells_ground(int64_t cx, int64_t cy, bool with_units, int64_t min_y) const {
    const RoundBodyCells& body = _body();
    // The + 1 asks as if the body stood a pixel lower. With r 8, cy 101 gives row 47 where
    // _cells_hit uses 46; cy 100 gives row 46 in both.
    const int64_t l = (cx - body.r) >> 1, t = (cy - body.r + 1) >> 1;
    if (with_units) _gather_near(l, t, l + body.side - 1, t + body.side - 1);
    for (int i : body.bottom) {
        const RoundBodyCells::Block& b = body.all[static_cast<size_t>(i)];
        // The left side is the pixel row just under the block, counted from the centre: with r 8,
        // block row 7 gives 8 and row 6 gives 6. A min_y of 8 lets row 7 bear the body but not row
        // 6.
        if (2 * b.by + 2 - body.r < min_y) continue;
        if (_cell_solid(l + b.bx, t + b.by, with_units)) return true;
    }
    return false;
}

// The shape is chosen in the same order as in _gather_near and _unit_cell, tower before rectangle
// before disc, so that they agree on a body with several set.
bool PixelMover::_holds_point(double x, double y) const {
    if (tower_shape) return _tower_holds(x, y);
    if (use_rect_collision)
        return std::fabs(x - pos_x) <= rect_w / 2.0 && std::fabs(y - (pos_y + rect_y_offset)) <= rect_h / 2.0;
    return UnitMask::in_disc(x - pos_x, y - pos_y, player_collision_radius);
}

bool PixelMover::_unit_at(double x, double y) const {
    for (const PixelMover* o : _others()) {
        if (_skips(o)) continue;
        if (o->_holds_point(x, y)) return true;
    }
    return false;
}

bool PixelMover::_unit_touching() const {
    const RoundBodyCells& body = _body();
    const int64_t l = (floor_i(pos_x) - body.r) >> 1, t = (floor_i(pos_y) - body.r) >> 1;
    // One cell wider than the body on every side, since the cells asked lie just outside it: with
    // l 6 and side 8 the body spans 6 to 13 and the box 5 to 14.
    _gather_near(l - 1, t - 1, l + body.side, t + body.side);
    static constexpr int NB[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int i : body.rim) {
        const RoundBodyCells::Block& b = body.all[static_cast<size_t>(i)];
        for (const auto& d : NB) {
            const int nx = b.bx + d[0], ny = b.by + d[1];
            // A neighbour within the body is not outside contact. Diagonal neighbours are not
            // asked, so a unit touching at a corner alone does not count.
            if (body.has_block(nx, ny)) continue;
            if (_unit_cell(l + nx, t + ny)) return true;
        }
    }
    return false;
}

}  // namespace qel
