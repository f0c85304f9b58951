// The airborne path of the round body in integer sixteenths of a pixel:
// flight, bounces off the cells it newly covers, landing and rest, and the
// flight escape from deep rock.

#include "core/PixelMover.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>

#include "core/DetMath.h"
#include "core/MoverCellTest.h"
#include "core/MoverRounding.h"
#include "core/PixelTerrain.h"

namespace qel {

using namespace mover_rounding;

namespace {

// The blocks of a body moved by (dl, dt) cells that the body before the move
// does not hold, as indices into its blocks in their order. A flight keeps
// its shift for many ticks, so the last few shifts' lists are kept (per
// thread, as bodies of other threads' worlds may ask).
const std::vector<int>& uncovered(const RoundBodyCells& body, int64_t dl, int64_t dt) {
    struct Kept {
        const RoundBodyCells* body = nullptr;
        int64_t dl = 0, dt = 0;
        std::vector<int> blocks;
    };
    // The body's address is part of the key, so its blocks must not change while lists are kept.
    // Misses overwrite the slots in turn: finish with a returned list before asking again.
    thread_local std::array<Kept, 8> kept;
    thread_local size_t next = 0;
    for (Kept& k : kept)
        if (k.body == &body && k.dl == dl && k.dt == dt) return k.blocks;
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    k.body = &body;
    k.dl = dl;
    k.dt = dt;
    k.blocks.clear();
    for (size_t i = 0; i < body.all.size(); ++i) {
        const RoundBodyCells::Block& b = body.all[i];
        // Block b of the moved body lands on place (bx + dl, by + dt) of the old one. For one cell
        // to the right, block 3 of a row is listed if the row has no block 4.
        if (!body.has_block(b.bx + dl, b.by + dt)) k.blocks.push_back(static_cast<int>(i));
    }
    return k.blocks;
}

}  // namespace

// Centres are whole pixels, laid on the world's 2 x 2 pixel cells: with r 8, cx 21 gives l = 13 >>
// 1 = 6, the cell of pixels 12 and 13. Cells the old position already held are not asked, so a
// body that starts inside rock can still move out.
PixelMover::Overlap PixelMover::_overlap16(int64_t ox, int64_t oy, int64_t cx, int64_t cy) const {
    const RoundBodyCells& body = _body();
    const int64_t l = (cx - body.r) >> 1, t = (cy - body.r) >> 1;
    const int64_t ol = (ox - body.r) >> 1, ot = (oy - body.r) >> 1;
    _gather_near(l, t, l + body.side - 1, t + body.side - 1);
    const MoverCellTest cells = _cell_test();
    const bool units = !_near.empty();
    Overlap out;
    int64_t sx = 0, sy = 0;
    for (int i : uncovered(body, l - ol, t - ot)) {
        const RoundBodyCells::Block& b = body.all[static_cast<size_t>(i)];
        const int64_t gx = l + b.bx, gy = t + b.by;
        if (!cells.solid(gx, gy) && !(units && _unit_cell(gx, gy))) continue;
        for (int k = 0; k < b.count; ++k) {
            ++out.count;
            sx += cx + b.px[static_cast<size_t>(k)].x;
            sy += cy + b.px[static_cast<size_t>(k)].y;
        }
    }
    if (out.count > 0) {
        out.mean_x = sx / out.count;
        out.mean_y = sy / out.count;
    }
    return out;
}

bool PixelMover::_newly_covers(int64_t ox, int64_t oy, int64_t cx, int64_t cy) const {
    const RoundBodyCells& body = _body();
    const int64_t l = (cx - body.r) >> 1, t = (cy - body.r) >> 1;
    const int64_t ol = (ox - body.r) >> 1, ot = (oy - body.r) >> 1;
    _gather_near(l, t, l + body.side - 1, t + body.side - 1);
    const MoverCellTest cells = _cell_test();
    const bool units = !_near.empty();
    for (int i : uncovered(body, l - ol, t - ot)) {
        const RoundBodyCells::Block& b = body.all[static_cast<size_t>(i)];
        const int64_t gx = l + b.bx, gy = t + b.by;
        if (cells.solid(gx, gy) || (units && _unit_cell(gx, gy))) return true;
    }
    return false;
}

void PixelMover::_airborne_tick() {
    ran_airborne = true;
    const int64_t r = radius, size = 2 * r;
    int64_t fx = floor_i(pos_x * 16.0 + 0.001);
    // fy follows the body's lowest point, not its centre: with r 8 and pos_y 100 it is 1728. The
    // 0.001 keeps a value a hair under a sixteenth from flooring to the one below.
    int64_t fy = floor_i((pos_y + r) * 16.0 + 0.001);
    int64_t vx = round_away(vel_x * 16.0);
    int64_t vy = round_away(vel_y * 16.0);
    const int64_t ox16 = fx, oy16 = fy;

    auto write_back = [&]() {
        pos_x = static_cast<double>(fx) / 16.0;
        pos_y = static_cast<double>(fy) / 16.0 - static_cast<double>(r);
        vel_x = static_cast<double>(vx) / 16.0;
        vel_y = static_cast<double>(vy) / 16.0;
    };

    fx += vx;
    fy += vy;
    if (flight_mode) {
        vx = toward_zero16(vx);
        vy = toward_zero16(vy);
        const PixelTerrain* t = _terrain();
        const int64_t w = (t && t->width != 0) ? t->width : DEFAULT_ARENA_WIDTH;
        // Holding the bottom at 2r or lower holds the centre at r or lower: with r 8 the least fy
        // is 256.
        if (fy < size * 16) {
            fy = size * 16;
            edge_hit = true;
        }
        if (fx < r * 16) {
            fx = r * 16;
            edge_hit = true;
        }
        if (fx > (w - r) * 16) {
            fx = (w - r) * 16;
            edge_hit = true;
        }
    } else {
        // A quarter pixel per tick of pull, added after the move, so it reaches the position a
        // tick later.
        vy += 4;
    }
    const int64_t px = fx >> 4, py = fy >> 4;
    const int64_t mx16 = fx, my16 = fy;
    const int64_t old_cx = ox16 >> 4, old_cy = (oy16 >> 4) - r;

    const Overlap hit = _overlap16(old_cx, old_cy, px, py - r);
    if (hit.count == 0) {
        _bounce_count = 0;
        write_back();
        on_ground = false;
        stuck_counter = 0;
        return;
    }

    const int64_t cvx = vx, cvy = vy;
    int64_t n_x = px - hit.mean_x;
    int64_t n_y = py + r - hit.mean_y;
    int64_t len = DetMath::hypot16(n_y, n_x);
    if (len < 1) {
        n_x = 0;
        n_y = -1;
        len = 1;
    }
    // Splits the velocity along and across the normal with eight extra fraction bits: 256 here is
    // a sixteenth of a pixel per tick.
    int64_t along = (n_x * (vx << 8) + (vy << 8) * n_y) / len;
    int64_t across = (-((vy << 8) * n_x) + (vx << 8) * n_y) / len;
    fx = ox16;
    fy = oy16;

    const bool floor_landing = !flight_mode && vy >= 0;
    // Outside flight mode a rising body bounces and any other lands, whatever its speed. The
    // limits, 8 and 2 pixels per tick, decide in flight mode alone.
    if (!floor_landing && (along > 32768 || vy < 0 || std::abs(across) > 8192)) {
        // The part along the normal turns back at a quarter. With normal (0, 1), length 1 and vy
        // -64, along goes from -16384 to 4096 and vy becomes 16. Flight mode makes it a half and
        // drops the part across.
        along = -(along >> 2);
        across = across >> 2;
        if (flight_mode) {
            across = 0;
            along = along << 1;
        }
        vy = ((-(n_x * across) + along * n_y) / len) >> 8;
        vx = ((across * n_y + along * n_x) / len) >> 8;
    } else {
        along = 0;
        across = 0;
        vx = 0;
        vy = 0;
        if (floor_landing) {
            // Eight halvings of the move in 1024ths leave lo within 4/1024 of hi. lo starts at no
            // move and takes only fractions tested to cover nothing new, so the landing place does
            // not reach into the obstacle.
            int64_t lo = 0, hi = 1024;
            for (int i = 0; i < 8; ++i) {
                const int64_t mid = (lo + hi) >> 1;
                const int64_t tx = ox16 + (((mx16 - ox16) * mid) >> 10);
                const int64_t ty = oy16 + (((my16 - oy16) * mid) >> 10);
                if (_newly_covers(old_cx, old_cy, tx >> 4, (ty >> 4) - r))
                    hi = mid;
                else
                    lo = mid;
            }
            fx = ox16 + (((mx16 - ox16) * lo) >> 10);
            fy = oy16 + (((my16 - oy16) * lo) >> 10);
        }
    }

    ++_bounce_count;
    bool done = false;
    // A tick without contact clears the counter, so this ends the sixth contact in a row.
    if (_bounce_count > 5) {
        vx = 0;
        vy = 0;
        _bounce_count = 0;
        done = true;
    }
    // Under one pixel per tick in both parts ends the bouncing; a landing arrives here with zeros.
    if (std::abs(across >> 8) < 16 && std::abs(along >> 8) < 16) {
        _bounce_count = 0;
        done = true;
    }
    write_back();
    if (!flight_mode && (fy >> 4) - size < 0) {
        ceiling_contact = true;
        contact_vel = DetMath::make(static_cast<double>(cvx) / 16.0, static_cast<double>(cvy) / 16.0);
    }
    if (!done || flight_mode) {
        on_ground = false;
        return;
    }
    _wedged_on_unit = false;
    _check_ground(false);
    knocked = false;
    vel_x = 0.0;
    vel_y = 0.0;
    if (on_ground) {
        frozen = true;
        _is_jump = false;
        _wedged_on_unit = _rests_on_unit && _unit_touching();
    } else {
        _is_jump = true;
    }
}

// Asks about the centre pixel, then a circle ESCAPE_DEPTH smaller than the body but at least 1 in
// radius, so rock that reaches no further than the outer ring does not count as deep.
bool PixelMover::_deep_in_rock(int64_t cx, int64_t cy) const {
    if (!is_round()) return true;
    PixelTerrain* t = _terrain();
    if (!t) return false;
    if (t->is_solid(static_cast<int>(cx), static_cast<int>(cy))) return true;
    return t->is_solid_circle(static_cast<int>(cx), static_cast<int>(cy), std::max(1, radius - ESCAPE_DEPTH));
}

void PixelMover::_flight_clamps() {
    const PixelTerrain* t = _terrain();
    const double w = (t && t->width != 0) ? t->width : DEFAULT_ARENA_WIDTH;
    const double margin = use_rect_collision ? rect_w / 2 : radius;
    const double top = use_rect_collision ? rect_h / 2 : radius;
    if (pos_x < margin) {
        pos_x = margin;
        edge_hit = true;
    }
    if (pos_x > w - margin) {
        pos_x = w - margin;
        edge_hit = true;
    }
    if (pos_y < top) {
        pos_y = top;
        edge_hit = true;
    }
}

// Moves by the whole velocity with no collision test, then decays it. The clamps come last so that
// the move cannot leave the body past the sides or the top.
void PixelMover::_flight_escape() {
    pos_x += vel_x;
    pos_y += vel_y;
    stuck_counter = 0;
    on_ground = false;
    vel_x = _flight_decay(vel_x);
    vel_y = _flight_decay(vel_y);
    _flight_clamps();
}

}  // namespace qel
