/*
 * Writes discs, whole pictures and sprites into palette-index pictures, where 0 means air. Sprites
 * carry RGB colours, so each pixel goes through a 512-entry table that maps a coarse colour bucket
 * to a palette index. That table is built by a flood over the buckets and then cached, and the
 * reference handed out stays valid because entries are never removed.
 */
#include "world/OriginalCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "core/DiscRows.h"
#include "world/OriginalArt.h"

namespace qel {

void OriginalCanvas::fill_disc(IndexPicture& pic, int64_t cx, int64_t cy, int64_t r, uint8_t colour,
                               bool overwrite) {
    r = std::llabs(r);
    auto put = [&](int64_t x, int64_t y) {
        uint8_t& p = pic.at(x, y);
        if (overwrite || p == 0 || p == OriginalArt::LAND) p = colour;
    };
    if (r == 0) {
        if (pic.inside(cx, cy)) put(cx, cy);
        return;
    }
    // Bounds the radius before it is narrowed to int and used to fetch a row table.
    if (r > 1 << 20) return;
    const std::vector<int>& half = DiscRows::half_widths(static_cast<int>(r));
    for (int64_t k = 0; k < 2 * r + 1; ++k) {
        const int64_t dy = k - r;
        const int64_t y = cy + dy;
        if (y < 0 || y >= pic.h - 1) continue;
        // The table is indexed from the top row: entry 0 is dy = -r and entry r is the centre row.
        const int64_t hw = half[size_t(k)];
        const int64_t x0 = std::max<int64_t>(cx - hw, 0);
        // Rows above the centre stop one column short of the right edge; the centre row and those
        // below may reach it.
        const int64_t x1 = std::min<int64_t>(cx + hw, dy < 0 ? pic.w - 2 : pic.w - 1);
        for (int64_t x = x0; x <= x1; ++x) put(x, y);
    }
}

void OriginalCanvas::blit_all(const IndexPicture& src, IndexPicture& dst) {
    const int32_t w = std::min(src.w, dst.w), h = std::min(src.h, dst.h);
    for (int32_t y = 0; y < h - 1; ++y) {
        const uint8_t* s = src.px.data() + size_t(y) * size_t(src.w);
        uint8_t* d = dst.px.data() + size_t(y) * size_t(dst.w);
        for (int32_t x = 0; x < w - 1; ++x) {
            // Zeros are skipped, so a copy merges into dst and can never erase anything there.
            if (s[x] != 0) d[x] = s[x];
        }
    }
}

OriginalCanvas::Quantiser OriginalCanvas::build_quantiser(const std::vector<uint32_t>& palette) {
    // Per bucket, its palette indices (highest first) or a borrowed list.
    std::array<std::vector<int>, 512> lists;
    std::array<bool, 512> occupied{};
    // Runs from the last index down to 1. Index 0 means air and must not stand for a colour.
    for (size_t i = palette.size(); i-- > 1;) {
        // A bucket keeps the top three bits of each channel: 0xFF8020 gives 7, 4, 1, so 7 * 64 + 4
        // * 8 + 1 = 481.
        const int b = bucket(palette[i] & 0xFFFFFFu);
        lists[size_t(b)].push_back(int(i));
        occupied[size_t(b)] = true;
    }
    std::array<int, 512> dist;
    dist.fill(-1);
    std::array<std::pair<int, int>, 512> ring{};
    size_t write = 0, read = 0, pending = 0;
    for (int b = 0; b < 512; ++b) {
        if (!occupied[size_t(b)]) continue;
        dist[size_t(b)] = 0;
        ring[write++ % 512] = {b, 0};
        ++pending;
    }
    struct Step {
        int delta, cost, axis_shift;
        bool up;
    };
    static constexpr Step STEPS[6] = {{-64, 2, 6, false}, {64, 2, 6, true}, {-8, 4, 3, false},
                                      {8, 4, 3, true},    {-1, 1, 0, false}, {1, 1, 0, true}};
    while (pending > 0) {
        const auto [b, d] = ring[read++ % 512];
        --pending;
        for (const Step& s : STEPS) {
            const int channel = (b >> s.axis_shift) & 7;
            // Without this test a step would wrap into another channel: bucket 7 (blue 7) plus 1
            // is bucket 8 (green 1, blue 0).
            if (s.up ? channel >= 7 : channel <= 0) continue;
            const int n = b + s.delta;
            if (occupied[size_t(n)]) continue;
            const int nd = d + s.cost;
            // A cheaper route replaces a borrowed list, while an equal one does not. The first
            // arrival wins ties, so the order of STEPS affects the table.
            if (dist[size_t(n)] >= 0 && dist[size_t(n)] <= nd) continue;
            lists[size_t(n)] = lists[size_t(b)];
            dist[size_t(n)] = nd;
            ring[write++ % 512] = {n, nd};
            ++pending;
        }
    }
    Quantiser q{};
    for (size_t b = 0; b < 512; ++b) {
        int best = 0;
        int64_t best_score = -1;
        for (int i : lists[b]) {
            const uint32_t c = palette[size_t(i)];
            const int64_t score = 2 * int64_t((c >> 16) & 255) + 4 * int64_t((c >> 8) & 255) + int64_t(c & 255);
            // Picks the darkest entry by weighted sum; on a tie the higher index stays, as it
            // comes first in the list. An empty list yields 0, which sprite drawing skips.
            if (best_score < 0 || score < best_score) {
                best_score = score;
                best = i;
            }
        }
        q[b] = static_cast<uint8_t>(best & 255);
    }
    return q;
}

const OriginalCanvas::Quantiser& OriginalCanvas::quantiser(const std::vector<uint32_t>& palette, int key) {
    // Never freed: an arena prebuild on its own thread may still read a
    // quantiser while the program exits and runs its static destructors.
    static std::mutex* m = new std::mutex;
    static auto* kept = new std::map<std::pair<int, std::vector<uint32_t>>, std::unique_ptr<Quantiser>>;
    std::lock_guard lock(*m);
    // The palette is part of the key, so two art sets using the same number do not share a table.
    auto& slot = (*kept)[{key, palette}];
    if (!slot) slot = std::make_unique<Quantiser>(build_quantiser(palette));
    return *slot;
}

void OriginalCanvas::draw_sprite_into(IndexPicture& pic, int64_t x, int64_t y, const Pic& sprite,
                                      const std::vector<uint32_t>& rgb, bool front, const Quantiser& quant) {
    for (int32_t sy = 0; sy < sprite.drawn_h; ++sy) {
        const int64_t ty = y + sprite.off_y + sy;
        if (ty < 0 || ty > pic.h - 2) continue;
        for (int32_t sx = 0; sx < sprite.drawn_w; ++sx) {
            const int64_t tx = x + sprite.off_x + sx;
            if (tx < 0 || tx > pic.w - 2) continue;
            const size_t i = size_t(sy) * size_t(sprite.drawn_w) + size_t(sx);
            // Pixels past the end of the colour view count as transparent.
            const uint32_t c = i < rgb.size() ? rgb[i] : 0;
            if (c == 0) continue;
            const uint8_t v = quant[size_t(bucket(c))];
            if (v == 0) continue;
            uint8_t& p = pic.at(tx, ty);
            if (front || p == 0) p = v;
        }
    }
}

}  // namespace qel

