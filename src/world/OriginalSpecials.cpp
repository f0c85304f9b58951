/*
 * Builds two arenas in the same stages: land goes into S, S is copied to P, sprites or bridges are
 * drawn into P, then P is copied back to S so that paint_surface reads the finished picture while
 * it writes P. One ClassicRNG per build supplies the random numbers, so adding, dropping or moving
 * a draw changes what follows it. Missing art skips drawing but not the draws made here.
 */
#include "world/OriginalSpecials.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log/Log.h"
#include "world/OriginalCanvas.h"
#include "world/OriginalDoodads.h"

namespace qel {

namespace {

// Art without a piece logs once per build (the scatter asks a thousand times).
struct PieceDrawer {
    const OriginalArt::Resources& res;
    // One flag serves all indices, so only the first missing piece is named in the log.
    bool missing_logged = false;
    void operator()(IndexPicture& P, int idx, int64_t x, int64_t y, bool front, const OriginalCanvas::Quantiser& quant,
                    bool mirror = false);
};

void PieceDrawer::operator()(IndexPicture& P, int idx, int64_t x, int64_t y, bool front,
                             const OriginalCanvas::Quantiser& quant, bool mirror) {
    const Pic* pic = res.doodad(idx);
    if (pic == nullptr) {
        if (!missing_logged) Log::warn("OriginalMap: art has no doodad ", idx, ", pieces skipped");
        missing_logged = true;
        return;
    }
    if (mirror) {
        // The mirrored copy needs its own colour view, because res.rgb(idx) belongs to the
        // unmirrored sprite.
        const Pic m = OriginalArt::mirrored(*pic);
        OriginalCanvas::draw_sprite_into(P, x, y, m, OriginalArt::colour_view(m), front, quant);
    } else {
        OriginalCanvas::draw_sprite_into(P, x, y, *pic, *res.rgb(idx), front, quant);
    }
}

// Without the sprite the quantiser is asked for with an empty palette. Callers pass as key the art
// type they also give to paint_surface.
const OriginalCanvas::Quantiser& quant_of(const OriginalArt::Resources& res, int idx, int key) {
    const Pic* p = res.doodad(idx);
    return OriginalCanvas::quantiser(p ? p->palette : std::vector<uint32_t>{}, key);
}

}  // namespace

OriginalMap::Result OriginalSpecials::sky_castles(const OriginalArt::Resources& res, int64_t seed,
                                                  OriginalMap::Size size) {
    const int32_t w = size.first, h = size.second;
    ClassicRNG R(seed, -1);
    auto F = [&R](int64_t n) { return int64_t(R.next_bounded_fast(int32_t(n))); };
    const auto& quant = quant_of(res, 48, 6);
    int64_t tx[6], th[6];
    // Towers 0 and 3 are the main ones, one in each half; the others stand 85..169 columns to
    // their sides. As a tower is 170 wide, a side tower overlaps its main one. With w = 2048,
    // tx[0] falls in 255..768 and tx[3] in 1279..1792.
    tx[0] = 255 + F(w / 2 - 510);
    tx[1] = tx[0] - (F(85) + 85);
    tx[2] = 85 + tx[0] + F(85);
    tx[3] = 255 + F(w / 2 - 510) + w / 2;
    tx[4] = tx[3] - 85 - F(85);
    tx[5] = 85 + tx[3] + F(85);
    // The floor of 257 keeps the bound top - 256 at 1 or more. The two side towers of a group add
    // up to top: with h = 1024, top is 640, th[1] is 128..511 and th[2] the remaining 512..129.
    const int64_t top = std::max<int64_t>(h - 384, 257);
    th[1] = 128 + F(top - 256);
    th[4] = 128 + F(top - 256);
    th[0] = th[3] = top;
    th[2] = top - th[1];
    th[5] = top - th[4];
    IndexPicture S(w, h);
    for (int t = 0; t < 6; ++t) {
        // The clamp is stored, not just used here, because the pieces below are placed from tx as
        // well.
        if (tx[t] < 85) tx[t] = 85;
        if (tx[t] >= w - 85) tx[t] = w - 86;
        for (int64_t c = 0; c < 170; ++c) {
            const int64_t x = tx[t] - 85 + c;
            if (x < 0 || x >= w) continue;
            const uint8_t v = c == 0 ? 1 : c == 1 ? 2 : c == 168 ? 3 : c == 169 ? 4 : OriginalArt::LAND;
            for (int64_t y = std::max<int64_t>(h - th[t], 0); y < h; ++y) {
                uint8_t& p = S.at(x, y);
                // Edge columns 1..4 never replace LAND, while LAND replaces edges, so overlapping
                // towers merge without a seam in whichever order they are drawn.
                if (v != OriginalArt::LAND && p == OriginalArt::LAND) continue;
                p = v;
            }
        }
    }
    IndexPicture P(w, h);
    OriginalCanvas::blit_all(S, P);
    PieceDrawer draw_piece{res};
    draw_piece(P, 48, tx[0] - 160, h - 376 - th[0], true, quant);
    draw_piece(P, 49, tx[3] - 96, h - 376 - th[3], true, quant);
    draw_piece(P, 51, tx[4] - 128, h - 288 - th[4], true, quant);
    // Tower 2 stands right of its main tower and tower 4 left of its own, hence the mirrored
    // piece.
    draw_piece(P, 51, tx[2] - 128, h - 288 - th[2], true, quant, true);
    for (int t = 0; t < 6; ++t) {
        draw_piece(P, 50, tx[t] - 125, h - 256 - th[t], true, quant);
        draw_piece(P, 52 + int(F(4)), tx[t] - 189, h - 160, true, quant);
        draw_piece(P, 52 + int(F(4)), tx[t] - 61, h - 160, true, quant);
    }
    std::vector<std::pair<int64_t, int64_t>> kept;
    for (int k = 0; k < 1000; ++k) {
        const int idx = 52 + int(F(4));
        // Index, x and y are drawn before the distance test, so a rejected try uses up the same
        // three numbers. With a piece kept at (100, 100), (291, 50) is too near and (292, 50) is
        // accepted.
        const int64_t x = F(w - 256), y = F(h - 256);
        bool near = false;
        for (const auto& [ax, ay] : kept) near |= std::llabs(x - ax) < 192 && std::llabs(y - ay) < 192;
        if (near) continue;
        kept.emplace_back(x, y);
        draw_piece(P, idx, x, y, false, quant);
    }
    OriginalCanvas::blit_all(P, S);
    OriginalMap::paint_surface(res, 6, S, P);
    OriginalMap::Result out;
    out.w = w;
    out.h = h;
    out.s4 = std::move(P);
    return out;
}

std::vector<uint32_t> OriginalSpecials::plank(const OriginalArt::Resources& res) {
    const Pic* src = res.bank(5);
    if (src == nullptr) return {};
    std::vector<uint32_t> px(400, 0);
    for (int32_t sy = 0; sy < src->drawn_h; ++sy) {
        for (int32_t sx = 0; sx < src->drawn_w; ++sx) {
            const uint8_t v = src->at(sx, sy);
            if (v == 0) continue;
            // The margin of 2 leaves room for the two outline rounds below.
            const int64_t x = 2 + int64_t(src->off_x) + sx, y = 2 + int64_t(src->off_y) + sy;
            if (x < 0 || y < 0 || x >= 20 || y >= 20) continue;
            px[size_t(y * 20 + x)] = src->colour(v);
        }
    }
    for (uint32_t& c : px) {
        const uint32_t g = c & 0xFFu;
        if (g == 0) {
            c = 0;
            continue;
        }
        // The low byte serves as brightness and is tinted: 255 becomes 145, 62, 21. The | 1 keeps
        // a dark pixel from turning into 0, which means transparent.
        const uint32_t red = (g * 0x92u) >> 8, green = (g * 0x3Fu) >> 8, blue = ((g * 0x16u) >> 8) | 1u;
        c = (red << 16) | (green << 8) | blue;
    }
    for (int round = 0; round < 2; ++round) {
        // Reading from a copy makes the outline grow by exactly one pixel a round. Its colour 1 is
        // almost black but still counts as drawn.
        const std::vector<uint32_t> was = px;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (was[size_t(y * 20 + x)] != 0) continue;
                const bool n = (x > 0 && was[size_t(y * 20 + x - 1)]) || (y > 0 && was[size_t((y - 1) * 20 + x)]) ||
                               (x < 19 && was[size_t(y * 20 + x + 1)]) || (y < 19 && was[size_t((y + 1) * 20 + x)]);
                if (n) px[size_t(y * 20 + x)] = 1;
            }
        }
    }
    return px;
}

OriginalMap::Result OriginalSpecials::rod_or_areririd(const OriginalArt::Resources& res, int64_t seed,
                                                      OriginalMap::Size size) {
    const int32_t w = size.first, h = size.second;
    ClassicRNG R(seed, -1);
    auto F = [&R](int64_t n) { return int64_t(R.next_bounded_fast(int32_t(n))); };
    std::vector<int64_t> a(20);
    // Values are picture rows, so a larger one is lower and h + 64 lies below the bottom edge. The
    // two ends are drawn too, then overwritten.
    for (int i = 0; i < 20; ++i) a[size_t(i)] = 64 + h - F(256);
    a[0] = a[19] = h + 64;
    // The left, middle and right groups centre on i1 (1..5), i3 (8..12) and i2 (14..18), but the
    // middle is drawn second.
    const int64_t i1 = F(5) + 1, i3 = F(5) + 8, i2 = F(5) + 14;
    const int64_t b = (6 * h) / 8, r5 = (5 * h) / 8, r4 = (4 * h) / 8, r3 = (3 * h) / 8;
    auto A = [&a](int64_t k) -> int64_t& { return a[size_t(std::clamp<int64_t>(k, 0, 19))]; };
    // With i1 = 1 the left neighbour would be the fixed end a[0], so another point is set instead;
    // i2 gets a similar choice on the right. Where groups overlap the later write wins: i1 = 5 and
    // i3 = 8 share points 6 and 7.
    if (i1 > 1) A(i1 - 1) = b - F(r5);
    else A(i1 + 3) = b - F(r3);
    A(i1) = b - F(r5);
    A(i1 + 1) = b - F(r5);
    A(i1 + 2) = b - F(r4);
    A(i2 - 1) = b - F(r5);
    A(i2 - 2) = b - F(r4);
    A(i2) = b - F(r5);
    if (i2 >= 17) A(i2 - 3) = b - F(r3);
    else A(i2 + 1) = b - F(r5);
    A(i3 - 2) = b - F(r3);
    A(i3 - 1) = b - F(r4);
    A(i3) = b - F(r5);
    A(i3 + 1) = b - F(r4);
    A(i3 + 2) = b - F(r3);
    A((i3 + i1) / 2) = h + 64;
    A((i3 + i2) / 2) = h + 64;
    // Midpoint displacement: old points stay, each gap gains a jittered middle, and size n becomes
    // 2n - 1. With w = 2048 it goes 20, 39, 77 and stops, as 77 is at least 64. The jitter shrinks
    // as points are added.
    while (w / 32 > int64_t(a.size())) {
        const int64_t dev = h / int64_t(a.size());
        std::vector<int64_t> next;
        next.reserve(a.size() * 2);
        next.push_back(a[0]);
        for (size_t k = 1; k < a.size(); ++k) {
            const int64_t d = dev > 0 ? R.next_bounded(int32_t(dev)) : 0;
            next.push_back((a[k] + a[k - 1]) / 2 + d - dev / 2);
            next.push_back(a[k]);
        }
        a = std::move(next);
    }
    const int64_t n = int64_t(a.size());
    auto at = [&](int64_t k) -> int64_t& { return a[size_t(std::clamp<int64_t>(k, 0, n - 1))]; };
    const int64_t p1 = ((i1 + 1) * n) / 20, p4 = (n * (i2 - 1)) / 20, p3 = (n * (i3 + 2)) / 20,
                  p2 = ((i3 - 2) * n) / 20;
    // Bridge rows are read before the ledges are raised by 64, so with the ledges well apart a
    // bridge end lies 24 + 64 = 88 rows below its ledge.
    const int64_t y1 = at(p1) + 24, y3 = at(p3) + 24, y2 = at(p2) + 24, y4 = at(p4) + 24;
    for (int64_t p : {p1, p2, p3, p4}) at(p - 1) = at(p);
    for (int64_t p : {p1, p2, p3, p4}) {
        at(p - 1) -= 64;
        at(p) -= 64;
    }
    IndexPicture S(w, h);
    std::vector<int32_t> heights(a.begin(), a.end());
    OriginalMap::draw_heights(S, heights, 32);
    IndexPicture P(w, h);
    OriginalCanvas::blit_all(S, P);
    const auto& quant = quant_of(res, 56, 7);
    const std::vector<uint32_t> plank_px = plank(res);
    if (plank_px.empty()) Log::warn("OriginalMap: art has no bridge plank, bridges skipped");
    const int64_t x1 = (w * p1) / n, x2 = (w * p2) / n, x3 = (p3 * w) / n, x4 = (p4 * w) / n;
    auto bridge = [&](int64_t fx, int64_t tx, int64_t fy, int64_t ty) {
        const int64_t run = tx - fx, drop = ty - fy;
        // This also rejects a run of zero or less, which occurs when groups meet (i1 = 5, i3 = 8
        // gives p1 = p2), and so guards the divisions below.
        if (plank_px.empty() || std::llabs(drop) >= run) return;
        for (int64_t x = fx; x < tx; x += 14) {
            const int64_t off = std::llabs(run / 2 - x + fx);
            // A parabola that is about zero at both ends and run / 16 in the middle: a run of 320
            // sags 20 rows.
            const int64_t sag = ((run * run) / 4 - off * off) / (run * 4);
            const int64_t left = x - 10, top = sag + fy + (drop * (x - fx)) / run - 10;
            for (int64_t py = 0; py < 20; ++py) {
                for (int64_t px = 0; px < 20; ++px) {
                    const uint32_t c = plank_px[size_t(py * 20 + px)];
                    const int64_t X = left + px, Y = top + py;
                    if (c == 0 || X < 0 || X > w - 2 || Y < 0 || Y > h - 2) continue;
                    const uint8_t v = quant[size_t(OriginalCanvas::bucket(c))];
                    if (v == 0) continue;
                    uint8_t& p = P.at(X, Y);
                    // Only empty pixels are filled, so land and earlier planks stay in front;
                    // planks are 20 wide at steps of 14 and overlap by 6.
                    if (p == 0) p = v;
                }
            }
        }
    };
    bridge(x1, x2, y1, y2);
    bridge(x3, x4, y3, y4);
    OriginalMap::Result out;
    // S still holds the land without bridges here, and R continues from the draws above.
    out.doodads = OriginalDoodads::place_doodads(res, 7, S, P, R);
    OriginalCanvas::blit_all(P, S);
    OriginalMap::paint_surface(res, 7, S, P);
    out.w = w;
    out.h = h;
    out.s4 = std::move(P);
    return out;
}

}  // namespace qel
