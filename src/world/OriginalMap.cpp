/*
 * Builds a finished arena picture from a map type, a seed and the art set. The path is shape,
 * doodads, surface texture, and clouds for type 9, while types 6 and 7 go to their own builders. S
 * holds the land shape and P the picture: a pixel is 0 for air, LAND for ground not yet painted,
 * or a palette index. One random stream runs from the height profile through the overlays, stamps
 * and crystals to the doodads, so adding or reordering a draw changes everything after it.
 */
#include "world/OriginalMap.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log/Log.h"
#include "world/AshenShrinesGen.h"
#include "world/ClassicTerrainGen.h"
#include "world/OriginalCanvas.h"
#include "world/OriginalDoodads.h"
#include "world/OriginalMath.h"
#include "world/OriginalSpecials.h"

namespace qel {

OriginalMap::Size OriginalMap::size_of(int t, Size o) {
    // An override counts only if both sides are positive; 1920 by 0 falls back to the type's own
    // size.
    if (o.first > 0 && o.second > 0) return o;
    return t == 8 ? Size{3840, 480} : Size{1920, 960};
}

OriginalMap::Size OriginalMap::size_of(int t) { return size_of(t, ClassicTerrainGen::size_override()); }

OriginalMap::Result OriginalMap::build(const MapContent& content, int t, int64_t seed) {
    const auto res = OriginalArt::resources(content);
    // Without the main art the result is a default one, which callers have to recognise.
    if (!res) return {};
    const auto clouds = OriginalArt::dodozazoz_clouds(content);
    return build(*res, *clouds, t, seed, ClassicTerrainGen::size_override());
}

// The order of the steps matters. Doodads need the bare shape, painting needs to know where the
// sprites are, and clouds go on top of the painted picture.
OriginalMap::Result OriginalMap::build(const OriginalArt::Resources& res, const std::vector<Pic>& clouds, int t,
                                       int64_t seed, Size override_size) {
    if (t < 0 || t > 9) {
        Log::error("OriginalMap: no art map type ", t);
        return {};
    }
    if (t == 6) return OriginalSpecials::sky_castles(res, seed, size_of(t, override_size));
    if (t == 7) return OriginalSpecials::rod_or_areririd(res, seed, size_of(t, override_size));
    Shape sh = shape(res, t, seed, override_size);
    Result out;
    out.w = sh.shape.w;
    out.h = sh.shape.h;
    IndexPicture& S = sh.shape;
    IndexPicture P(out.w, out.h);
    OriginalCanvas::blit_all(S, P);
    out.doodads = OriginalDoodads::place_doodads(res, t, S, P, sh.rng);
    // Brings the sprite pixels into S, so that painting treats land beside or below a sprite as an
    // edge.
    OriginalCanvas::blit_all(P, S);
    paint_surface(res, t, S, P);
    if (t == OriginalArt::DODOZAZOZ) AshenShrinesGen::clouds(P, clouds, seed);
    out.s4 = std::move(P);
    return out;
}

OriginalMap::Shape OriginalMap::shape(const OriginalArt::Resources& res, int t, int64_t seed, Size override_size) {
    const auto wh = size_of(t, override_size);
    const int32_t w = wh.first, h = wh.second;
    if (t == OriginalArt::DODOZAZOZ) return AshenShrinesGen::shape(w, h, seed);
    const int gen = (t >= 0 && t <= 9 && GEN_TYPE[t] >= 0) ? GEN_TYPE[t] : 0;
    auto prof = ClassicTerrainGen::generate_with_rng(gen, w, h, seed);
    // Takes over the generator as the profile left it, so the overlays continue the same stream.
    Shape out{IndexPicture(w, h), prof.rng};
    IndexPicture& S = out.shape;
    ClassicRNG& R = out.rng;
    if (t == 4) {
        fill_swamp(S, prof.heights, ClassicTerrainGen::generate_swamp_overlay(R, w, h));
    } else if (t == 2) {
        fill_goblin(S, prof.heights, ClassicTerrainGen::generate_goblin_overlay(R, w, h));
    } else {
        // Types 5 and 8 run from edge to edge; the other types that come here keep 32 empty
        // columns on both sides.
        const int32_t margin = (t == 2 || t == 4 || t == 5 || t == 8) ? 0 : 32;
        draw_heights(S, prof.heights, margin);
    }
    if (t == 1) island_stamps(S, R, false);
    if (t == 5) fill_graveyard(S, ClassicTerrainGen::generate_graveyard_overlay(R, w, h));
    if (t == 8) {
        island_stamps(S, R, true);
        crystal_decorations(res, S, R);
    }
    return out;
}

// Turns a list of surface rows into solid ground. Gentle segments are filled column by column
// along a cosine curve; steep ones are joined into cliffs and filled row by row. Smaller values
// lie higher, as rows count downward.
void OriginalMap::draw_heights(IndexPicture& S, const std::vector<int32_t>& H, int32_t m) {
    const int64_t n = static_cast<int64_t>(H.size());
    if (n < 2) return;
    const int64_t w = S.w, h = S.h;
    // Spreads the points evenly between the margins: w = 1920, m = 32 and n = 30 put them 64
    // columns apart, with point 1 at 96.
    auto seg_x = [&](int64_t i) { return i * (w - 2 * m) / (n - 1) + m; };
    auto seg_h = [&](int64_t i) { return int64_t(32) + H[size_t(i)]; };
    auto fill_column = [&](int64_t x, int64_t from) {
        for (int64_t y = std::max<int64_t>(from, 0); y < h; ++y) S.at(x, y) = LAND;
    };
    auto fill_row = [&](int64_t y, int64_t x0, int64_t x1) {  // x0 .. x1-1
        for (int64_t x = std::max<int64_t>(x0, 0); x < std::min(x1, w); ++x) S.at(x, y) = LAND;
    };
    int64_t i = 0;
    while (i < n - 1) {
        int64_t left_x = seg_x(i), right_x = seg_x(i + 1);
        const int64_t left_h = seg_h(i);
        int64_t right_h = seg_h(i + 1);
        int64_t seg_w = right_x - left_x;
        if (seg_w <= 0) {
            ++i;
            continue;
        }
        const int64_t slope = (right_h - left_h) / seg_w;
        // The division truncates, so a rise of 30 over 16 columns is 1 and still gentle, while 32
        // over 16 is 2 and steep.
        if (std::llabs(slope) < 2) {
            for (int64_t x = std::max<int64_t>(left_x, 0); x < std::min(right_x, w); ++x) {
                const int64_t prog = (x - left_x) * 4096 / seg_w;
                // Half a turn across the segment eases from one height to the other: from 100 to
                // 120, the middle column has cosine 0 and gives 110.
                const int64_t ih =
                    ((left_h * 65536) + (right_h - left_h) * ((65536 - OriginalMath::cosine(prog)) / 2)) >> 16;
                fill_column(x, ih);
            }
            ++i;
            continue;
        }
        // Joins following steep segments of the same direction into one cliff, so the curve spans
        // the whole run and not each piece.
        while (i < n - 2) {
            ++i;
            const int64_t ax = seg_x(i), bx = seg_x(i + 1);
            const int64_t ah = seg_h(i), bh = seg_h(i + 1);
            const int64_t sw = bx - ax;
            const int64_t s2 = sw > 0 ? (bh - ah) / sw : 0;
            if (sw > 0 && std::llabs(s2) >= 2 && ((s2 > 0) == (slope > 0))) {
                right_x = bx;
                right_h = bh;
                continue;
            }
            // The segment just looked at does not belong to the cliff; stepping back lets the
            // increment at the end of the loop reach it next.
            --i;
            break;
        }
        seg_w = right_x - left_x;
        const int64_t span = right_h - left_h;
        // Ground rising to the right: each row is land from xs to the right end of the cliff. span
        // is negative here.
        if (right_h <= left_h && seg_w > 0 && span != 0) {
            for (int64_t y = right_h; y < left_h; ++y) {
                if (y < 0 || y >= h) continue;
                const int64_t prog = (8192 * (y - right_h)) / span;
                // From left 200 to right 100 over 16 columns, row 150 has prog -4096 with sine 0
                // and a linear part of 65536, so disp is 8 and the right half is land.
                const int64_t disp = ((seg_w / 2) * (OriginalMath::sine(prog) + ((y - left_h) * 131072) / span)) >> 16;
                int64_t xs = left_x + disp, fw = seg_w - disp;
                if (xs < 0) {
                    // Cutting off the part left of the picture must shorten the run too, or its
                    // right end would move.
                    fw += xs;
                    xs = 0;
                }
                if (xs + fw > w) fw = w - xs;
                fill_row(y, xs, xs + fw);
            }
        }
        // The mirrored case, ground falling to the right: land starts at left_x and widens
        // downward from 0 to the full cliff width.
        if (left_h < right_h && seg_w > 0) {
            for (int64_t y = left_h; y < right_h; ++y) {
                if (y < 0 || y >= h) continue;
                const int64_t prog = ((y - right_h) * 8192) / span;
                int64_t disp = ((((y - left_h) * 131072) / span + OriginalMath::sine(prog)) * (seg_w / 2)) >> 16;
                int64_t xs = left_x;
                if (xs < 0) {
                    disp += xs;
                    xs = 0;
                }
                if (xs + disp > w) disp = w - xs;
                fill_row(y, xs, xs + disp);
            }
        }
        // Below the lower end of the cliff the ground is solid across its whole width.
        for (int64_t x = std::max<int64_t>(left_x, 0); x < std::min(right_x, w); ++x) {
            fill_column(x, std::max(left_h, right_h));
        }
        ++i;
    }
}

// Lays the base ground, then adds land and finally cuts caves where six layer lines call for it.
// The cutting pass has to come last, since it also removes what the earlier ones filled.
void OriginalMap::fill_goblin(IndexPicture& S, const std::vector<int32_t>& B,
                              const std::vector<std::vector<int32_t>>& L) {
    const int64_t w = S.w, h = S.h;
    const int64_t nb = static_cast<int64_t>(B.size());
    for (int64_t i = 0; i < nb; ++i) {
        const int64_t x = w * i / nb;
        for (int64_t y = std::max<int64_t>(B[size_t(i)], 0); y < h; ++y) S.at(x, y) = LAND;
    }
    if (L.size() < 6 || L[0].empty()) {
        Log::warn("OriginalMap: goblin layers missing, caves skipped");
        return;
    }
    const int64_t ol = static_cast<int64_t>(L[0].size());
    for (int64_t x = 0; x < w; ++x) {
        const int64_t k = x * ol / w;
        int64_t l[6];
        for (int j = 0; j < 6; ++j) l[j] = L[size_t(j)][size_t(std::clamp<int64_t>(k, 0, int64_t(L[size_t(j)].size()) - 1))];
        for (int64_t y = 0; y < h; ++y) {
            int c1 = 0;
            // Counts the lines above this row. With lines at 100 and 200 and the others lower,
            // rows 101 to 200 count 1 and stay as they are; row 201 counts 2 and becomes land.
            for (int j = 0; j < 6; ++j) c1 += y > l[j];
            if (c1 % 2 == 0 && c1 > 0) S.at(x, y) = LAND;
        }
        for (int64_t y = 0; y < h; ++y) {
            int c2 = 0;
            for (int pr = 0; pr < 3; ++pr) {
                // A pair counts only where its first line lies below its second: with 300 and 200,
                // rows 201 to 300 count 1 and are cleared.
                if (l[2 * pr] > l[2 * pr + 1]) c2 += (y > l[2 * pr]) + (y > l[2 * pr + 1]);
            }
            if (c2 % 2 == 1) S.at(x, y) = 0;
        }
    }
}

// Decides each pixel once from the base line and six layer lines. Missing input leaves the shape
// without any land.
void OriginalMap::fill_swamp(IndexPicture& S, const std::vector<int32_t>& B,
                             const std::vector<std::vector<int32_t>>& L) {
    if (L.size() < 6 || L[0].empty() || B.empty()) {
        Log::warn("OriginalMap: swamp layers missing, shape skipped");
        return;
    }
    const int64_t w = S.w, h = S.h;
    const int64_t ol = static_cast<int64_t>(L[0].size()), bn = static_cast<int64_t>(B.size());
    for (int64_t x = 0; x < w; ++x) {
        const int64_t k = std::clamp<int64_t>(ol * x / w, 0, ol - 1);
        int64_t l[6];
        for (int j = 0; j < 6; ++j) l[j] = L[size_t(j)][size_t(std::clamp<int64_t>(k, 0, int64_t(L[size_t(j)].size()) - 1))];
        const int64_t full = B[size_t(std::clamp<int64_t>(k, 0, bn - 1))];
        const int64_t coarse = B[size_t(std::clamp<int64_t>(k / 32, 0, bn - 1))];
        for (int64_t y = 0; y < h; ++y) {
            if (y <= full) continue;
            // Land needs both counts even. With coarse = 100, l[5] = 300 and no crossed pairs, row
            // 150 counts 1 and stays air, while row 350 counts 2 and is filled if it lies below
            // full.
            int c1 = (y > coarse) + (y > l[5]);
            if (l[4] < l[3]) c1 += (y > l[3]) + (y > l[4]);
            int c2 = 0;
            for (int pr = 0; pr < 3; ++pr) {
                if (l[2 * pr] > l[2 * pr + 1]) c2 += (y > l[2 * pr]) + (y > l[2 * pr + 1]);
            }
            if (c1 % 2 == 0 && c2 % 2 == 0) S.at(x, y) = LAND;
        }
    }
}

// Adds floating platforms between two lines and never removes land. A column has a platform only
// where the first line lies below the second.
void OriginalMap::fill_graveyard(IndexPicture& S, const std::vector<std::vector<int32_t>>& L) {
    if (L.size() < 2 || L[0].empty() || L[1].empty()) {
        Log::warn("OriginalMap: graveyard layers missing, platforms skipped");
        return;
    }
    const int64_t w = S.w, h = S.h;
    const int64_t n = static_cast<int64_t>(L[0].size());
    for (int64_t x = 0; x < w; ++x) {
        const int64_t k = std::min<int64_t>(n * x / w, n - 1);
        const int64_t a = L[0][size_t(k)];
        const int64_t b = L[1][size_t(std::min<int64_t>(k, int64_t(L[1].size()) - 1))];
        if (a <= b) continue;
        // The upper line itself is left out: a = 300 and b = 280 fill rows 281 to 300, 20 in all.
        for (int64_t y = std::max<int64_t>(b + 1, 0); y < std::min<int64_t>(a + 1, h); ++y) S.at(x, y) = LAND;
    }
}

// Lets a point fall from the top until it meets something solid and stamps a land disc there, so
// islands pile up on earlier ones. The walk goes on while the last stamp lies deeper than row 128;
// a landing too near the top ends it.
void OriginalMap::island_stamps(IndexPicture& S, ClassicRNG& R, bool middle) {
    const int64_t w = S.w, h = S.h;
    int64_t deep = 0;
    int64_t count = 0;
    do {
        // The loop has no other bound, because attempts that stamp nothing leave deep as it was.
        if (count >= MAX_STAMP_ATTEMPTS) {
            Log::error("OriginalMap: island stamp walk stopped after ", count, " attempts");
            break;
        }
        ++count;
        int64_t x = middle ? R.next_bounded_fast(int32_t(w / 2)) + w / 4 : R.next_bounded_fast(int32_t(w));
        int64_t y = 2;
        // Successive attempts fall straight, to the right and to the left; x wraps around the
        // picture's sides.
        const int64_t drift = (count % 3) - 1;
        while (y < h && S.at(x, y) == 0) {
            ++y;
            x = ((x + drift) % w + w) % w;
        }
        // Discs shrink with depth: at h = 960 a landing on row 480 gives 32 plus the draw.
        const int64_t r = 64 * (h - y) / h + R.next_bounded_fast(16);
        // Rejects points that fell through the bottom and discs that would come near the top or
        // cross a side.
        if (y < h && y > r + 32 && r < x && x < w - r) {
            OriginalCanvas::fill_disc(S, x, y, r, LAND, false);
            deep = y;
        }
        if (y < 32 + r) deep = 0;
    } while (deep > 128);
}

void OriginalMap::crystal_decorations(const OriginalArt::Resources& res, IndexPicture& S, ClassicRNG& R) {
    const Pic* base = res.doodad(64);
    // Without doodad 64 the palette is empty and the quantiser all zeros, so nothing is drawn, yet
    // the rolls below still take their draws.
    const auto& quant = OriginalCanvas::quantiser(base ? base->palette : std::vector<uint32_t>{}, 8);
    IndexPicture V(S.w, S.h);
    OriginalCanvas::blit_all(S, V);
    std::vector<std::pair<int64_t, int64_t>> accepted;
    for (int roll = 0; roll < 10; ++roll) {
        // All three draws come before any skip, so the stream ends at the same place whatever art
        // is present.
        const int idx = 68 + R.next_bounded_fast(4);
        const int64_t x = R.next_bounded_fast(S.w - 256);
        const int64_t y = R.next_bounded_fast(S.h - 256);
        bool near = false;
        for (const auto& [ax, ay] : accepted) near |= std::llabs(x - ax) < 192 && std::llabs(y - ay) < 192;
        if (near) continue;
        // Recorded before the sprite is looked up, so a missing crystal still keeps its neighbours
        // away.
        accepted.emplace_back(x, y);
        const Pic* sprite = res.doodad(idx);
        if (sprite == nullptr) {
            Log::warn("OriginalMap: art has no doodad ", idx, ", crystal skipped");
            continue;
        }
        OriginalCanvas::draw_sprite_into(V, x, y, *sprite, *res.rgb(idx), false, quant);
    }
    OriginalCanvas::blit_all(V, S);
}

// Paints the land in P from one texture: strips along upper and lower edges first, then the sides,
// then the tile inside. Edges are read from S, which stays unchanged, so painted pixels cannot be
// mistaken for borders.
void OriginalMap::paint_surface(const OriginalArt::Resources& res, int t, const IndexPicture& S, IndexPicture& P) {
    const Pic* tex = res.texture(t);
    if (tex == nullptr || tex->idx.empty()) {
        Log::warn("OriginalMap: art has no texture ", t, ", surface left unpainted");
        return;
    }
    const std::vector<uint8_t>& X = tex->idx;
    const int64_t tl = static_cast<int64_t>(X.size());
    const int64_t w = S.w, h = S.h, wh = w * h;
    // The first 16384 entries are a 128 by 128 tile, the next 1664 are 13 rows for upper edges,
    // and the rest serves lower edges. A shorter texture simply has fewer strip rows.
    const int64_t top0 = 16384, bot0 = std::min<int64_t>(18048, tl);
    const int64_t lift = (t == 0 || t == 5) ? 4 : 2;
    // Writes just into air and bare land, so sprites and strip pixels already painted survive.
    auto dot = [&](int64_t x, int64_t y, uint8_t v) {
        if (!P.inside(x, y)) return;
        uint8_t& p = P.at(x, y);
        if (p == 0 || p == LAND) p = v;
    };
    const uint8_t* s = S.px.data();
    if (t != 6) {
        for (int64_t p = 0; p < wh; ++p) {
            if (s[p] != LAND) continue;
            const int64_t x = p % w, y = p / w;
            if (p >= w && s[p - w] != LAND) {
                // The strip starts above the ground and hangs over it: for type 0 and an edge at
                // row 300 it covers rows 291 to 303.
                int64_t yy = y - 5 - lift;
                for (int64_t tt = (x % 128) + top0; tt < bot0; tt += 128, ++yy) {
                    if (X[size_t(tt)] != 0) dot(x, yy, X[size_t(tt)]);
                }
            }
            if (p < wh - w && s[p + w] != LAND) {
                int64_t yy = y - 1;
                for (int64_t tt = (x % 128) + bot0; tt < tl; tt += 128, ++yy) {
                    if (X[size_t(tt)] != 0) dot(x, yy, X[size_t(tt)]);
                }
            }
        }
        for (int64_t p = 0; p < wh; ++p) {
            if (s[p] != LAND) continue;
            // Side edges need real air next to them; land touching a sprite does not count here,
            // unlike above.
            if (!((p > 0 && s[p - 1] == 0) || (p < wh - 1 && s[p + 1] == 0))) continue;
            const int64_t x = p % w, y = p / w;
            // Sides use the last row of the upper strip, 17920 to 18047 in a full texture.
            const int64_t tt = (x % 128) + bot0 - 128;
            if (tt >= 0 && tt < tl && X[size_t(tt)] != 0) dot(x, y, X[size_t(tt)]);
        }
    }
    uint8_t* d = P.px.data();
    // Must run last, because it replaces the remaining LAND that the passes above look for.
    for (int64_t p = 0; p < wh; ++p) {
        if (d[p] != LAND) continue;
        const int64_t x = p % w, y = p / w;
        // x is not reduced to 128, so the tile moves down one row for each 128 columns: x = 130, y
        // = 0 reads entry 130, row 1, column 2.
        const int64_t tt = ((y % 128) * 128 + x) % 16384;
        d[p] = tt < tl ? X[size_t(tt)] : 0;
    }
}

}  // namespace qel
