// Walking: the fit of each one-pixel step (cells for the round body, pixels
// for the rectangle), the silhouette's own walk, and what follows a step.

#include "core/PixelMover.h"

#include <array>

#include <algorithm>
#include <cmath>

#include "core/MoverRounding.h"
#include "core/PixelTerrain.h"

namespace qel {

using namespace mover_rounding;

bool PixelMover::_walk_fit_hits(int64_t cx, int64_t cy) const {
    if (static_cast<double>(cy + radius) > water_floor_y) return true;
    if (cell_mode()) return _cells_hit(cx, cy, true);
    const PixelTerrain* t = _terrain();
    for (const Vec2i& o : _body().rim_px) {
        const int64_t x = cx + o.x, y = cy + o.y;
        if (t && t->is_solid(static_cast<int>(x), static_cast<int>(y))) return true;
        if (_unit_at(static_cast<double>(x), static_cast<double>(y))) return true;
    }
    return false;
}

// Finds the height at which the body fits in column new_x by feeling its way from cur_y for eight
// steps, up a pixel when blocked and down a pixel when free. Nothing is moved; the callers judge
// the height change.
int64_t PixelMover::_walk_fit(int64_t new_x, int64_t cur_y) const {
    if (!cell_mode()) {
        int64_t fit = cur_y;
        for (int i = 0; i < 8; ++i) fit += _walk_fit_hits(new_x, fit) ? -1 : 1;
        // Once at the surface the steps swing between the last free and the first blocked row. If
        // 100 is free and 101 blocked, a start at 98 ends on 100, while a start at 99 ends on 101
        // and is lifted to 100 here.
        if (_walk_fit_hits(new_x, fit)) fit -= 1;
        return fit;
    }
    // The cell test reads whole 2 x 2 cells, so fits a pixel apart mostly
    // start on the same row of cells and answer alike: each row's answer is
    // kept for the rest of this fit (nothing it reads changes meanwhile).
    const int64_t r = _body().r;
    struct Asked {
        int64_t l, t;
        bool hit;
    };
    // Eight steps and one last test ask at most nine times, so ten slots cannot overflow.
    std::array<Asked, 10> asked{};
    size_t count = 0;
    auto hits = [&](int64_t cx, int64_t cy) {
        // Depends on the exact pixel, not the cell row, so it has to stay outside the kept
        // answers.
        if (static_cast<double>(cy + radius) > water_floor_y) return true;
        const int64_t l = (cx - r) >> 1, t = (cy - r) >> 1;
        for (size_t i = 0; i < count; ++i)
            if (asked[i].l == l && asked[i].t == t) return asked[i].hit;
        const bool hit = _cells_hit_at(l, t, true);
        asked[count++] = {l, t, hit};
        return hit;
    };
    int64_t fit = cur_y;
    for (int i = 0; i < 8; ++i) fit += hits(new_x, fit) ? -1 : 1;
    if (hits(floor_i(pos_x), floor_i(pos_y))) fit -= 1;
    return fit;
}

void PixelMover::_do_walk() {
    const int64_t reps = std::min(repeats_of(_walk_speed), static_cast<int64_t>(MAX_VELOCITY));
    for (int64_t i = 0; i < reps; ++i) {
        const int64_t new_x = _pi(pos_x + _walk_dir);
        const int64_t cur_y = _pi(pos_y);
        const double before_x = pos_x, before_y = pos_y;
        const int64_t fit = _walk_fit(new_x, cur_y);
        if (std::abs(fit - cur_y) >= WALK_MAX_HEIGHT_CHANGE) {
            // The ground drops too far: the body takes the step at its old height and leaves the
            // edge with a small hop. The return skips the ground check, which belongs to standing
            // bodies.
            if (fit > cur_y) {
                pos_x = static_cast<double>(new_x);
                _walking = false;
                _is_jump = true;
                on_ground = false;
                vel_x = _walk_dir;
                vel_y = -1.0;
                return;
            }
            // Too high a rise is a wall: the remaining steps are dropped, but the ground is still
            // checked below.
            break;
        }
        pos_x = static_cast<double>(new_x);
        pos_y = static_cast<double>(fit);
        // A fit that would push the body's top above row 0 is undone as a whole and reported as an
        // edge.
        if (pos_y - radius < 0.0) {
            pos_x = before_x;
            pos_y = before_y;
            edge_hit = true;
            break;
        }
    }
    if (!cell_mode()) _snap_rect_to_ground();
    _stand_or_fall_after_walk();
}

void PixelMover::_snap_rect_to_ground() {
    const PixelTerrain* t = _terrain();
    if (!t || !use_rect_collision) return;
    const int64_t cx = _pi(pos_x), cy = _pi(pos_y);
    auto fill = [&](int64_t y) {
        return t->count_solid_rect_fill(static_cast<int>(cx), static_cast<int>(y + rect_y_offset), rect_w, rect_h, 2);
    };
    const int64_t here = fill(cy);
    // Overlapping rock lifts the rectangle to the first height with less of it, not necessarily
    // none, within 39 pixels. If no height is better it stays put.
    if (here > 0) {
        for (int64_t k = 1; k <= 39; ++k) {
            if (fill(cy - k) < here) {
                pos_y = static_cast<double>(cy - k);
                return;
            }
        }
        return;
    }
    // Clear of rock, the rectangle drops to just above the first contact within 7 pixels: contact
    // at k 3 lowers it by 2. Without contact it stays, and the check after the walk decides
    // whether it falls.
    for (int64_t k = 1; k <= 7; ++k) {
        if (_check_collision(cx, cy + k) ||
            _check_player_collision(static_cast<double>(cx), static_cast<double>(cy + k))) {
            pos_y = static_cast<double>(cy + k - 1);
            return;
        }
    }
}

void PixelMover::_do_walk_tower() {
    const int64_t reps = std::min(repeats_of(_walk_speed), static_cast<int64_t>(MAX_VELOCITY));
    const int64_t size = tower_shape->size;
    auto blocked = [&](int64_t x, int64_t y) {
        return _check_collision(x, y) || _check_player_collision(static_cast<double>(x), static_cast<double>(y));
    };
    for (int64_t i = 0; i < reps; ++i) {
        const int64_t nx = _pi(pos_x) + static_cast<int64_t>(_walk_dir);
        const int64_t y = _pi(pos_y);
        int64_t ny = y;
        // The same search as in _walk_fit, with the tower's own collision tests.
        for (int k = 0; k < 8; ++k) ny += blocked(nx, ny) ? -1 : 1;
        if (blocked(nx, ny)) ny -= 1;
        if (ny + radius - size < 0) {
            edge_hit = true;
            break;
        }
        if (std::abs(ny - y) < WALK_MAX_HEIGHT_CHANGE) {
            pos_x = static_cast<double>(nx);
            pos_y = static_cast<double>(ny);
        } else if (ny > y) {
            // Over a deep drop the step is taken at the old height without a hop; the check after
            // the loop turns it into a fall if no ground is found.
            pos_x = static_cast<double>(nx);
        } else {
            break;
        }
    }
    _stand_or_fall_after_walk();
}


// A walk step that leaves the body without ground under it turns into a fall;
// one that ends on the ground stops it dead.
void PixelMover::_stand_or_fall_after_walk() {
    // The steps moved the body, so on_ground is out of date until this call.
    _check_ground(false);
    if (!on_ground) {
        _walking = false;
        _is_jump = true;
        return;
    }
    vel_x = 0.0;
    vel_y = 0.0;
}

}  // namespace qel
