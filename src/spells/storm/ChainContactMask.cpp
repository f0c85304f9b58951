/*
 * Finds where the ball's sprite overlaps land or units and returns the mean of the overlapping
 * pixels. stamps turns unit bodies into half-resolution squares with row spans from disc_rows;
 * sprite_test clips the sprite to the arena, walks it in 2 x 2 blocks and asks cell about each. An
 * instance keeps only references, so the terrain, the unit mask and the stamp list must outlive
 * it.
 */
#include "spells/storm/ChainContactMask.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/DiscRows.h"
#include "core/PixelTerrain.h"
#include "platform/log/Log.h"

namespace qel {

const ChainContactMask::Rows& ChainContactMask::disc_rows(int cx, int cy, int r, int w, int h) {
    // Entries are never erased, and std::map leaves its nodes in place on insertion, so the
    // references returned here and the pointers kept in Stamp stay valid.
    static std::map<std::array<int, 5>, Rows> cache;
    const std::array<int, 5> key{cx, cy, r, w, h};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const int R = std::abs(r);
    Rows rows(static_cast<size_t>(std::max(h, 0)), {-1, -1});
    const std::vector<int>& widths = DiscRows::half_widths(R);
    // Clipping matters for even sizes: a 16-px stamp uses centre 8 and radius 8, so the disc's row
    // 16 is cut off.
    for (int y = std::max(cy - R, 0); y < std::min(cy + R + 1, h); ++y) {
        const int m = widths[static_cast<size_t>(y - cy + R)];
        const int first = std::max(cx - m, 0), last = std::min(cx + m, w - 1);
        if (first <= last) rows[static_cast<size_t>(y)] = {first, last};
    }
    return cache.emplace(key, std::move(rows)).first->second;
}

bool ChainContactMask::in_rows(const Rows& rows, int x, int y) {
    if (y < 0 || y >= static_cast<int>(rows.size())) return false;
    const auto& [first, last] = rows[static_cast<size_t>(y)];
    // Empty rows hold -1, so without the first >= 0 test x = -1 would count as inside.
    return first >= 0 && first <= x && x <= last;
}

ChainContactMask::Stamps ChainContactMask::stamps(const UnitMask::Bodies& bodies) {
    Stamps out;
    out.reserve(bodies.size());
    for (const UnitMask::Body& b : bodies) {
        Stamp s;
        if (b.tower) {
            s.tower = b.tower;
            s.unit = b.unit;
            out.push_back(s);
            continue;
        }
        int64_t size = static_cast<int64_t>(std::round(2.0 * b.r));
        if (size > MAX_STAMP_SIZE || size < 0) {
            Log::warn("SPELLS ", "unit body of ", size, " px clamped for the lightning mask");
            size = std::clamp<int64_t>(size, 0, MAX_STAMP_SIZE);
        }
        // The top is measured up from the body's bottom edge, so a clamped body keeps that edge in
        // place. With cx 100.5, cy 50 and r 16: size 32, left 84, top 34, hence ml 42, mt 17 and
        // half 16.
        const int64_t left = static_cast<int64_t>(std::floor(b.cx)) - size / 2;
        const int64_t top = static_cast<int64_t>(std::floor(b.cy + b.r)) - size;
        s.ml = left >> 1;
        s.mt = top >> 1;
        s.half = size >> 1;
        s.at = Vec2i{static_cast<int32_t>(std::trunc(b.cx)), static_cast<int32_t>(std::trunc(b.cy))};
        const int h = static_cast<int>(size >> 1);
        s.rows = &disc_rows(h, h, h, static_cast<int>(size), static_cast<int>(size));
        out.push_back(s);
    }
    return out;
}

int ChainContactMask::cell(int64_t cx, int64_t cy) const {
    constexpr int OFF[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Units are asked before land, so a cell holding both counts as 2.
    for (const Stamp& s : _stamps) {
        if (s.tower) {
            for (const auto& o : OFF) {
                const double x = static_cast<double>(2 * cx + o[0]), y = static_cast<double>(2 * cy + o[1]);
                if (s.tower->tower_holds(x, y) && !_mask._hollow(s.unit, x, y)) return 2;
            }
            continue;
        }
        const int64_t bx = cx - s.ml, by = cy - s.mt;
        if (bx < 0 || bx >= s.half || by < 0 || by >= s.half) continue;
        bool inside = false;
        for (const auto& o : OFF)
            inside = inside || in_rows(*s.rows, static_cast<int>(2 * bx + o[0]), static_cast<int>(2 * by + o[1]));
        if (!inside) continue;
        // A hollowed cell only rules out this body; a later stamp may still claim it.
        if (_mask.hollow_cell(s.at, cx, cy)) continue;
        return 2;
    }
    for (const auto& o : OFF)
        if (_terrain.is_solid(static_cast<int>(2 * cx + o[0]), static_cast<int>(2 * cy + o[1]))) return 1;
    return 0;
}

ChainContactMask::Contact ChainContactMask::sprite_test(int64_t top, int64_t left, int64_t arena_width,
                                                        int64_t arena_bottom) const {
    Contact c;
    if (left >= arena_width || left <= -SPRITE_W || top >= arena_bottom || top <= -SPRITE_W) return c;
    const Rows& sprite = disc_rows(RADIUS, RADIUS, RADIUS, SPRITE_W, SPRITE_W);
    const int64_t x0 = std::max<int64_t>(left, 0);
    int64_t width = std::min(left + SPRITE_W, arena_width) - x0;
    const int64_t y0 = std::max<int64_t>(top, 0);
    int64_t height = std::min(top + SPRITE_W, arena_bottom) - y0;
    // Evening out comes after clipping: an unclipped 15 becomes 14, while left = -3 leaves 12,
    // sprite columns 3 to 14.
    if (width & 1) --width;
    if (height & 1) --height;
    const int64_t mask_w = arena_width / 2;
    const int64_t mask_len = mask_w * (arena_bottom / 2);
    const int64_t c0 = x0 >> 1, r0 = y0 >> 1;
    const int64_t s0 = x0 - left, t0 = y0 - top;
    int64_t sx_sum = 0, sy_sum = 0, count = 0;
    bool unit = false;
    for (int64_t k = 0; 2 * k < height; ++k) {
        const int64_t sy = t0 + 2 * k, crow = r0 + k, py = y0 + 2 * k;
        for (int64_t j = 0; 2 * j < width; ++j) {
            const int v = cell(c0 + j, crow);
            if (v == 0) continue;
            const int64_t sx = s0 + 2 * j, px = x0 + 2 * j;
            constexpr int OFF[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (const auto& o : OFF) {
                if (!in_rows(sprite, static_cast<int>(sx + o[0]), static_cast<int>(sy + o[1]))) continue;
                sx_sum += px + o[0];
                sy_sum += py + o[1];
                ++count;
                // One unit pixel makes the whole contact a unit contact, however much land is in
                // it.
                if (v == 2) unit = true;
            }
        }
        // What higher rows gathered is dropped too. With arena_bottom 960 there are 480 cell rows,
        // and reaching row 479 ends the scan.
        if (c0 + (crow + 1) * mask_w >= mask_len) return Contact{};
    }
    if (count == 0) return c;
    c.hit = true;
    c.x = sx_sum / count;
    c.y = sy_sum / count;
    c.unit = unit;
    c.pixels = count;
    return c;
}

}  // namespace qel
