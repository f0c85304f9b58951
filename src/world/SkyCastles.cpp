/*
 * Builds tower arenas as rectangles, tile rows and castle pictures. layout_custom picks towers
 * from the map seed and returns rectangles with matching tile heights; fill_rectangles paints such
 * rectangles and tile_heights derives the rows for a given list. stamp_castles decorates six
 * towers through blit_castle, continuing the caller's generator. In both random paths the order of
 * draws decides the layout, so moving or skipping a draw changes what follows.
 */
#include "world/SkyCastles.h"

#include <algorithm>
#include <cstdlib>

#include "platform/det/Pcg32.h"

namespace qel {

void SkyCastles::fill_rectangles(const RgbaView& image, const std::vector<Rect>& rects,
                                 const RgbaView& dirt) {
    // (0.55, 0.55, 0.6) as bytes, rounded.
    const uint8_t grey_rg = 140, grey_b = 153;
    for (const Rect& r : rects) {
        // Clipping in 64 bits keeps x + w from overflowing and every write inside the picture.
        const int64_t x0 = std::max<int64_t>(0, r.x), x1 = std::min<int64_t>(image.width, int64_t(r.x) + r.w);
        const int64_t y0 = std::max<int64_t>(0, r.y), y1 = std::min<int64_t>(image.height, int64_t(r.y) + r.h);
        for (int64_t y = y0; y < y1; ++y) {
            for (int64_t x = x0; x < x1; ++x) {
                if (!dirt.empty()) {
                    const int64_t dw = dirt.width, dh = dirt.height;
                    // The linear index makes each sideways repeat start one dirt row lower: with
                    // 64x64 dirt, pixel (70, 0) reads index 70, which is (6, 1).
                    const int64_t i = ((y % dh) * dw + x) % (dw * dh);
                    const uint8_t* s = dirt.at(i % dw, i / dw);
                    image.set(x, y, s[0], s[1], s[2], 255);
                } else {
                    image.set(x, y, grey_rg, grey_rg, grey_b, 255);
                }
            }
        }
    }
}

std::vector<int32_t> SkyCastles::tile_heights(const std::vector<Rect>& rects,
                                              int32_t terrain_width, int32_t map_height) {
    std::vector<int32_t> out(static_cast<size_t>(std::max(0, terrain_width)), map_height);
    for (const Rect& r : rects) {
        const int32_t a = std::max(0, r.x / 32);
        const int32_t b = std::min(terrain_width - 1, (r.x + r.w) / 32);
        // Columns run through b inclusive: x = 64 with w = 64 covers columns 2 to 4. Rows grow
        // downwards, so min keeps the highest land where rectangles overlap.
        for (int32_t t = a; t <= b; ++t) out[t] = std::min(out[t], r.y / 32);
    }
    return out;
}

void SkyCastles::blit_castle(const RgbaView& image, const SpriteLookup& lookup, int kind,
                             int64_t x, int64_t y, bool mirrored) {
    // An unset lookup or a missing picture ends here, after the caller has made its random draws.
    const RgbaView sprite = lookup ? lookup(kind) : RgbaView{};
    if (sprite.empty()) return;
    static constexpr int OX[8] = {63, 69, 0, 0, 4, 2, 10, 31};
    static constexpr int OY[8] = {63, 63, 72, 20, 48, 51, 34, 65};
    if (kind >= 48 && kind <= 55) {
        // These kinds carry a fixed shift of their picture inside its cell: kind 50 moves 72 px
        // down. The shift is the same for a mirrored picture.
        x += OX[kind - 48];
        y += OY[kind - 48];
    }
    for (int64_t sy = 0; sy < sprite.height; ++sy) {
        for (int64_t sx = 0; sx < sprite.width; ++sx) {
            const uint8_t* s = sprite.at(sx, sy);
            // Fainter pixels are dropped; the rest replace what is there without blending, so
            // later castles cover earlier ones.
            if (s[3] < ALPHA_LAND_01) continue;
            const int64_t tx = mirrored ? x + sprite.width - 1 - sx : x + sx;
            const int64_t ty = y + sy;
            if (!image.inside(tx, ty)) continue;
            image.set(tx, ty, s[0], s[1], s[2], s[3]);
        }
    }
}

void SkyCastles::stamp_castles(const RgbaView& image, ClassicRNG& rng,
                               const std::vector<int32_t>& tx, const std::vector<int32_t>& th,
                               const SpriteLookup& lookup) {
    // With fewer than six towers the generator is left untouched.
    if (tx.size() < 6 || th.size() < 6) return;
    const int b = 8 * 6;  // art type of Sky Castles
    const int64_t W = image.width, H = image.height;
    auto r = [&rng](int32_t n) { return rng.next_bounded_fast(n); };
    for (int i = 0; i < 6; ++i) {
        const int k1 = b + 4 + r(4);
        blit_castle(image, lookup, k1, tx[i] - 189, H - 160, false);
        const int k2 = b + 4 + r(4);
        blit_castle(image, lookup, k2, tx[i] - 61, H - 160, false);
    }
    struct Kept {
        int64_t x, y;
    };
    std::vector<Kept> kept;
    for (int t = 0; t < 1000; ++t) {
        // All three values are drawn before the crowding test, so a rejected castle uses as many
        // draws as a kept one.
        const int kind = b + 4 + r(4);
        const int64_t x = r(static_cast<int32_t>(W - 256));
        const int64_t y = r(static_cast<int32_t>(H - 256));
        bool crowded = false;
        for (const Kept& k : kept) {
            // Crowded means close on both axes: 200 px apart sideways is accepted even at the same
            // height.
            if (std::llabs(x - k.x) < 192 && std::llabs(y - k.y) < 192) {
                crowded = true;
                break;
            }
        }
        if (crowded) continue;
        kept.push_back({x, y});
        blit_castle(image, lookup, kind, x, y, false);
    }
    // Heights in th count up from the picture's bottom, so H - th is a tower's top. These pictures
    // come last and lie over the scattered ones.
    blit_castle(image, lookup, b, tx[0] - 160, H - 256 - th[0] - 120, false);
    blit_castle(image, lookup, b + 1, tx[3] - 96, H - 376 - th[3], false);
    blit_castle(image, lookup, b + 3, tx[4] - 110, H - th[4] - 265, false);
    blit_castle(image, lookup, b + 3, tx[2] + 6, H - th[2] - 264, true);
    for (int i = 0; i < 6; ++i) blit_castle(image, lookup, b + 2, tx[i] - 125, H - th[i] - 256, false);
}

SkyCastles::CustomTowers SkyCastles::layout_custom(
    const std::vector<std::optional<TowerPoint>>& points, int32_t W, int32_t H,
    int32_t terrain_width, int32_t map_height, int64_t map_seed) {
    CustomTowers out;
    out.tile_heights.assign(static_cast<size_t>(std::max(0, terrain_width)), map_height);
    Pcg32 g(static_cast<uint64_t>(map_seed + CUSTOM_TOWER_SEED_OFFSET));
    for (const auto& entry : points) {
        if (!entry) continue;
        const TowerPoint& p = *entry;
        // The spawn draw happens just for optional towers, so switching always_spawn on one point
        // shifts the random values of the points after it.
        if (!p.always_spawn && g.next_real() > 0.5) continue;
        const int64_t lo = static_cast<int64_t>(p.x_min * W);
        const int64_t hi = static_cast<int64_t>(p.x_max * W);
        if (hi <= lo) continue;
        // The draw picks the tower's centre; x becomes its left edge and may be negative near the
        // border.
        const int64_t x = g.range_int(lo, hi) - p.tower_width / 2;
        // The fraction is measured from the top: 0.4 of H = 1000 gives top 400, a tower 600 high
        // and tile row 12.
        const int64_t top = static_cast<int64_t>(g.range_real(p.height_min, p.height_max) * H);
        out.rects.push_back(Rect{static_cast<int32_t>(x), static_cast<int32_t>(top), p.tower_width,
                                 static_cast<int32_t>(H - top)});
        const int64_t a = std::max<int64_t>(0, x / 32);
        const int64_t b = std::min<int64_t>(terrain_width - 1, (x + p.tower_width) / 32);
        for (int64_t t = a; t <= b; ++t) {
            out.tile_heights[t] = std::min<int32_t>(out.tile_heights[t], static_cast<int32_t>(top / 32));
        }
    }
    return out;
}

}  // namespace qel
