/*
 * Builds the land as one row number per column, reshapes that line step by step, then fills it
 * into an index picture and adds or cuts what a single line cannot hold, such as holes and
 * overhangs. Rows count downward, so a smaller value is higher ground. Every draw for the land
 * advances the generator that is returned with the shape, so the number and order of draws are
 * part of the result. The cloud pass has its own generator and needs the finished picture, because
 * it looks for filled pixels below and beside each spot.
 */
#include "world/AshenShrinesGen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log/Log.h"
#include "world/OriginalCanvas.h"
#include "world/OriginalMath.h"

namespace qel {

namespace {

// Integer square root, rounded down, built bit by bit from the top: for 24 it takes 4, refuses 2
// (36) and 1 (25), and gives 4. Starting at 2^30 keeps the square within 64 bits.
int64_t isqrt(int64_t v) {
    if (v <= 0) return 0;
    int64_t r = 0;
    for (int64_t bit = int64_t(1) << 30; bit > 0; bit >>= 1) {
        if ((r + bit) * (r + bit) <= v) r += bit;
    }
    return r;
}

// Draws from lo to hi inclusive; an empty range logs and gives lo.
struct Stream {
    ClassicRNG& rng;
    int64_t F(int64_t n) { return rng.next_bounded_fast(int32_t(n)); }
    int64_t Rr(int64_t lo, int64_t hi) { return lo + F(hi - lo + 1); }
};

}  // namespace

// Cosine blend from a to b as t runs from 0 to 4096, half of an 8192-step turn. With cosine scaled
// to 65536 the factor runs from 0 to 131072, hence the shift by 17; t = 2048 gives the midpoint.
int64_t AshenShrinesGen::ease(int64_t a, int64_t b, int64_t t) {
    return a + (((b - a) * (65536 - OriginalMath::cosine(t))) >> 17);
}

OriginalMap::Shape AshenShrinesGen::shape(int32_t w, int32_t h, int64_t seed) {
    OriginalMap::Shape out{IndexPicture(w, h), ClassicRNG(seed, -1)};
    Stream R{out.rng};
    IndexPicture& S = out.shape;
    const uint8_t LAND = OriginalArt::LAND;
    std::vector<int64_t> surf(size_t(w), 0);
    auto clampx = [w](int64_t x) { return std::clamp<int64_t>(x, 0, w - 1); };

    const int64_t base = (h * R.Rr(48, 66)) / 100;
    const int64_t spacing = R.Rr(130, 260);
    const int64_t swing = R.Rr(50, 170);
    std::vector<std::pair<int64_t, int64_t>> pts;
    for (int64_t x = EDGE_IN; x < w - EDGE_IN;) {
        pts.emplace_back(x, base + R.Rr(-swing, swing));
        // The jitter stays within a third of the spacing, so x moves on each time: at spacing 130
        // the step is at least 87.
        x += spacing + R.Rr((-spacing) / 3, spacing / 3);
    }
    pts.emplace_back(w - EDGE_IN, base + R.Rr(-swing, swing));
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        const auto [x0, y0] = pts[k];
        const auto [x1, y1] = pts[k + 1];
        for (int64_t xx = x0; xx <= x1; ++xx) {
            if (xx < 0 || xx >= w) continue;
            surf[size_t(xx)] = ease(y0, y1, (4096 * (xx - x0)) / std::max<int64_t>(1, x1 - x0));
        }
    }
    const int64_t ph1 = R.F(8192), ph2 = R.F(8192), rough = R.Rr(4, 14);
    for (int64_t xx = 0; xx < w; ++xx) {
        surf[size_t(xx)] +=
            (OriginalMath::sine(37 * xx + ph1) * rough + (OriginalMath::sine(91 * xx + ph2) * rough) / 2) >> 16;
    }
    struct Mesa {
        int64_t cx, half, rise, top;
    };
    std::vector<Mesa> mesas;
    for (int64_t k = 0, count = R.Rr(0, 3); k < count; ++k) {
        Mesa m;
        m.cx = R.Rr(310, w - 310);
        m.half = R.Rr(50, 120);
        m.rise = R.Rr(70, 180);
        const int64_t sh = m.rise + R.Rr(0, 40);
        // The top is measured from the line as earlier mesas left it, so overlapping mesas can
        // stack.
        m.top = surf[size_t(clampx(m.cx))] - m.rise;
        for (int64_t xx = std::max<int64_t>(EDGE_IN, m.cx - m.half - sh);
             xx < std::min<int64_t>(w - EDGE_IN, m.cx + m.half + sh + 1); ++xx) {
            const int64_t d = std::llabs(xx - m.cx) - m.half;
            const int64_t y = d <= 0 ? m.top : ease(m.top, surf[size_t(xx)], (4096 * d) / sh);
            // Taking the smaller row means a mesa can raise the ground but not lower it.
            surf[size_t(xx)] = std::min(surf[size_t(xx)], y);
        }
        mesas.push_back(m);
    }
    struct Basin {
        int64_t cx, r, depth;
    };
    std::vector<Basin> basins;
    for (int64_t k = 0, count = R.Rr(2, 5); k < count; ++k) {
        Basin b;
        b.cx = R.Rr(250, w - 250);
        b.r = R.Rr(110, 250);
        b.depth = (b.r * R.Rr(24, 42)) / 100;
        for (int64_t xx = std::max<int64_t>(EDGE_IN, b.cx - b.r); xx < std::min<int64_t>(w - EDGE_IN, b.cx + b.r + 1);
             ++xx) {
            // Full depth at the centre and none at the rim: radius 200 at 30 percent digs 60
            // pixels. Overlapping basins add up.
            surf[size_t(xx)] += (b.depth * (65536 + OriginalMath::cosine((4096 * (xx - b.cx)) / b.r))) >> 17;
        }
        basins.push_back(b);
    }
    if (R.F(3) == 0) {
        const int64_t cx = R.Rr(w / 4, (w * 3) / 4), r = R.Rr(150, 260), bottom = h - R.Rr(70, 130);
        for (int64_t xx = std::max<int64_t>(EDGE_IN, cx - r); xx < std::min<int64_t>(w - EDGE_IN, cx + r + 1); ++xx) {
            // Taking the larger row lets the valley only lower the ground, so a spot that is
            // already deeper stays.
            surf[size_t(xx)] = std::max(surf[size_t(xx)], ease(bottom, surf[size_t(xx)], (4096 * std::llabs(xx - cx)) / r));
        }
    }
    // Both levels are read before the ramps overwrite the line. At the outermost column a ramp
    // ends 48 rows below the picture, so no land is filled there; EDGE_IN columns in, it meets the
    // level.
    const int64_t lvl_l = surf[size_t(clampx(EDGE_IN))], lvl_r = surf[size_t(clampx(w - 1 - EDGE_IN))];
    for (int64_t xx = 0; xx < EDGE_IN && xx < w; ++xx) {
        const int64_t c = 65536 + OriginalMath::cosine((4096 * xx) / EDGE_IN);
        surf[size_t(xx)] = lvl_l + (((h + 48 - lvl_l) * c) >> 17);
        surf[size_t(w - 1 - xx)] = lvl_r + (((h + 48 - lvl_r) * c) >> 17);
    }
    for (int64_t xx = 0; xx < w; ++xx) {
        for (int64_t y = std::clamp<int64_t>(surf[size_t(xx)], 0, h); y < h; ++y) S.at(xx, y) = LAND;
    }
    for (const Mesa& m : mesas) {
        // A lower mesa is passed over without a draw. At rise 84, ry is 30 and the hole runs from
        // 24 to 84 rows below the top, which leaves a roof of 24 rows and puts the floor at the
        // ground the mesa rose from.
        if (m.rise < 84) continue;
        if (R.F(3) == 0) continue;
        const int64_t ry = std::min<int64_t>(30, (m.rise - 24) / 2);
        const int64_t cy = m.top + m.rise - ry, rx = m.half + m.rise + 30;
        for (int64_t y = std::max<int64_t>(0, cy - ry); y < std::min<int64_t>(h, cy + ry + 1); ++y) {
            const int64_t span = (rx * isqrt(ry * ry - (y - cy) * (y - cy))) / ry;
            for (int64_t x = std::max<int64_t>(0, m.cx - span); x <= std::min<int64_t>(w - 1, m.cx + span); ++x) {
                S.at(x, y) = 0;
            }
        }
    }
    for (int64_t k = 0, count = R.Rr(0, 2); k < count; ++k) {
        const int64_t sx = R.Rr(230, w - 230), half = R.Rr(16, 28);
        const int64_t ground = surf[size_t(clampx(sx))];
        const int64_t top = ground - R.Rr(50, 120);
        for (int64_t y = std::max<int64_t>(0, top); y < std::min<int64_t>(h, ground + 20); ++y) {
            // The foot flares by two pixels a side for every three rows, from 30 rows above the
            // ground downward.
            const int64_t hw = half + (std::max<int64_t>(0, y - (ground - 30)) * 2) / 3;
            for (int64_t x = std::max<int64_t>(0, sx - hw); x <= std::min<int64_t>(w - 1, sx + hw); ++x) S.at(x, y) = LAND;
        }
        OriginalCanvas::fill_disc(S, sx, top + 4, half + 8, LAND, true);
    }
    for (const Mesa& m : mesas) {
        if (R.F(2) == 0) continue;
        const int64_t dir = R.F(2) == 0 ? -1 : 1;
        const int64_t y0 = m.top + R.Rr(10, 30);
        const int64_t x0 = m.cx + dir * m.half;
        const int64_t length = R.Rr(50, 100), thick = R.Rr(24, 36);
        const int64_t xa = std::min(x0, x0 + dir * length), xb = std::max(x0, x0 + dir * length);
        for (int64_t xx = xa; xx <= xb; ++xx) {
            if (xx < 0 || xx >= w) continue;
            // Thins from full thickness at the mesa to half at the tip, say 24 to 12; the disc
            // below rounds the tip off.
            const int64_t th = thick - (thick * std::llabs(xx - x0)) / (2 * length);
            for (int64_t y = std::max<int64_t>(y0, 0); y < std::min<int64_t>(h, y0 + th); ++y) S.at(xx, y) = LAND;
        }
        OriginalCanvas::fill_disc(S, x0 + dir * length, y0 + thick / 4, thick / 2, LAND, true);
    }
    const int64_t islands = std::min<int64_t>(int64_t(basins.size()), R.Rr(0, 3));
    for (int64_t k = 0; k < islands; ++k) {
        const int64_t ix = basins[size_t(k)].cx + R.Rr(-30, 30);
        const int64_t iy = surf[size_t(clampx(ix))] - R.Rr(140, 230);
        // Too near the top of the picture: the island is dropped before its size and lumps are
        // drawn, so the stream goes on from here.
        if (iy < 120) continue;
        const int64_t ir = R.Rr(22, 36);
        OriginalCanvas::fill_disc(S, ix, iy, ir, LAND, true);
        for (int64_t j = 0, n = R.Rr(1, 3); j < n; ++j) {
            const int64_t ox = ix + R.Rr(-ir, ir);
            const int64_t oy = iy + R.Rr(0, ir / 2);
            OriginalCanvas::fill_disc(S, ox, oy, (ir * R.Rr(50, 75)) / 100, LAND, true);
        }
    }
    return out;
}

void AshenShrinesGen::clouds(IndexPicture& pic, const std::vector<Pic>& sprites, int64_t seed) {
    if (sprites.empty()) return;
    ClassicRNG rng(seed, -7);
    Stream R{rng};
    const int64_t w = pic.w, h = pic.h;
    // The number grows with the arena: a width of 1920 asks for three to six clouds, 960 for one
    // to three. Fewer are laid when the tries run out.
    const int64_t want = ((3 + R.Rr(0, 3)) * w) / 1920;
    int64_t placed = 0;
    for (int tries = 0; tries < 60 && placed < want; ++tries) {
        const Pic& sp = sprites[size_t(R.Rr(0, int64_t(sprites.size()) - 1))];
        const bool flip = R.Rr(0, 1) == 1;
        const int64_t dw = sp.drawn_w, dh = sp.drawn_h;
        if (w - 40 - dw < 40) {
            Log::warn("OriginalMap: cloud sprite too wide for the arena, skipped");
            continue;
        }
        const int64_t x0 = R.Rr(40, w - 40 - dw);
        int64_t ground = h;
        for (int64_t x = x0; x < x0 + dw; x += 4) {
            if (x < 0 || x >= w) continue;
            int64_t y = 0;
            while (y < h && pic.at(x, y) == 0) ++y;
            // Keeps the highest filled pixel under the sprite, looking at every fourth column.
            // Clouds laid earlier count as ground too.
            ground = std::min(ground, y);
        }
        const int64_t y0 = ground - R.Rr(80, 160) - dh;
        if (y0 < 24) continue;
        bool clear = true;
        for (int64_t i = -12; i < dw + 12 && clear; i += 3) {
            for (int64_t j = -12; j < dh + 12; j += 3) {
                // The sampled columns are already known to be empty at this height, so this
                // catches what stands between them or within 12 pixels of the sides.
                if (pic.inside(x0 + i, y0 + j) && pic.at(x0 + i, y0 + j) != 0) {
                    clear = false;
                    break;
                }
            }
        }
        if (!clear) continue;
        for (int64_t j = 0; j < dh; ++j) {
            for (int64_t i = 0; i < dw; ++i) {
                const uint8_t v = sp.at(int32_t(i), int32_t(j));
                if (v == 0) continue;
                const int64_t x = x0 + (flip ? dw - 1 - i : i), y = y0 + j;
                if (pic.inside(x, y)) pic.at(x, y) = v;
            }
        }
        ++placed;
    }
}

}  // namespace qel
