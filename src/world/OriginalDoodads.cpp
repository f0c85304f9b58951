/*
 * Stands doodads along the arena from left to right and draws them tilted. For each position it
 * measures the ground in the shape S, tries random doodads until one fits, cuts and refills the
 * ground under structures in both S and the picture P, then rotates the sprite into a scratch
 * buffer and copies it to P through the quantiser. S receives no sprite pixels here, so later
 * measurements see the ground alone. The random stream R is shared with the rest of the build, so
 * the number and order of draws must stay fixed for a seed to give the same arena.
 */
#include "world/OriginalDoodads.h"

#include <algorithm>
#include <cstdlib>

#include "core/DetMath.h"
#include "platform/log/Log.h"
#include "world/ClassicDoodads.h"
#include "world/OriginalCanvas.h"
#include "world/OriginalMath.h"

namespace qel {

namespace {

// Side of the square scratch buffer; sprites are pivoted at its centre, pixel 256, 256.
constexpr int BUF = 512;

int64_t fdiv(int64_t a, int64_t b) { return a / b; }  // truncating, as the rules say "div"

struct Size {
    int64_t w = 0, h = 0;
};

}  // namespace

// Structures get the ground cut away around them and a footing laid below. Indices from 72 up
// belong to the appended Ashen art.
bool OriginalDoodads::is_structure(int i) {
    static constexpr int LIST[] = {6,  7,  25, 26, 27, 33, 34, 35, 39, 40, 42, 43,
                                   46, 47, 58, 60, 61, 62, 63, 74, 77, 79, 81};
    return std::find(std::begin(LIST), std::end(LIST), i) != std::end(LIST);
}

bool OriginalDoodads::in_front(int i) {
    // Must come first: an index such as 73 matches none of the ranges below and would otherwise
    // count as in front.
    if (i >= 72) return i == 74 || i == 75 || i == 77 || i == 79 || i == 81;
    if (i == 1 || (i >= 3 && i <= 15) || (i >= 28 && i <= 38) || (i >= 40 && i <= 47) || i == 56 || i == 57 ||
        i == 59) {
        return false;
    }
    return true;
}

// Both routes lift or sink the same doodad kinds by the same amounts.
int OriginalDoodads::anchor_adjust(int i) { return ClassicDoodads::vertical_adjust(i); }

// Maps the corners forward to find the box to visit, then walks that box and maps each pixel back
// into the source with fixed-point steps. With y pointing down, a positive angle turns the picture
// counterclockwise: at a quarter turn, a point right of the pivot lands above it. Pixels that get
// no colour keep what dst held, so callers need a cleared buffer.
OriginalDoodads::Rect OriginalDoodads::draw_rotated_about(const std::vector<uint32_t>& src, int32_t sw, int32_t sh,
                                                          int64_t pvx, int64_t pvy, int64_t dx16, int64_t dy16,
                                                          int64_t ang, int64_t scale, std::vector<uint32_t>& dst,
                                                          int32_t dst_w, int32_t dst_h) {
    if (scale == 0 || sw <= 0 || sh <= 0 || src.size() < size_t(sw) * size_t(sh)) return {};
    const double theta = static_cast<double>(ang & 65535) * 0.00009587379924285256;
    const double sa = DetMath::sin(theta), ca = DetMath::cos(theta);
    const int64_t S = static_cast<int64_t>(DetMath::floor(sa * static_cast<double>(scale) + 0.5));
    const int64_t C = static_cast<int64_t>(DetMath::floor(ca * static_cast<double>(scale) + 0.5));
    int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const auto& [a, b] : {std::pair<int64_t, int64_t>{-pvx, -pvy}, {16 * sw - pvx, -pvy},
                               {-pvx, 16 * sh - pvy}, {16 * sw - pvx, 16 * sh - pvy}}) {
        const int64_t X = a * C + b * S, Y = b * C - a * S;
        if (first) {
            minX = maxX = X;
            minY = maxY = Y;
            first = false;
        }
        minX = std::min(minX, X);
        maxX = std::max(maxX, X);
        minY = std::min(minY, Y);
        maxY = std::max(maxY, Y);
    }
    // Products carry 12 fraction bits on top of 1/16 pixels. The minimum rounds down and the
    // maximum up, so partly covered border pixels stay inside the box; x1 and y1 are exclusive.
    int64_t x0 = ((minX >> 12) + dx16) >> 4;
    int64_t x1 = (((maxX + 4095) >> 12) + dx16 + 15) >> 4;
    int64_t y0 = ((minY >> 12) + dy16) >> 4;
    int64_t y1 = (((maxY + 4095) >> 12) + dy16 + 15) >> 4;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, dst_w);
    y0 = std::max<int64_t>(y0, 0);
    y1 = std::min<int64_t>(y1, dst_h);
    if (x0 >= x1 || y0 >= y1) return {};
    // The inverse step in 4096ths of a source pixel per destination pixel; at scale 4096 it is
    // 4096 times the sine or cosine.
    const double inv = 16777216.0 / static_cast<double>(scale);
    const int64_t IS = static_cast<int64_t>(DetMath::floor(sa * inv + 0.5));
    const int64_t IC = static_cast<int64_t>(DetMath::floor(ca * inv + 0.5));
    // The 8 is half a pixel in 1/16 units, so sampling happens at pixel centres. The 2048 taken
    // off below is the same half pixel on the source side.
    const int64_t ex = 16 * x0 + 8 - dx16, ey = 16 * y0 + 8 - dy16;
    int64_t U0 = 256 * pvx - 2048 - ((ey * IS) >> 4);
    int64_t V0 = 256 * pvy - 2048 + ((ey * IC) >> 4);

    // Blends the four nearest source pixels. Transparent and outside neighbours add neither colour
    // nor weight, so sprite edges do not darken.
    auto sample = [&](int64_t u, int64_t v, uint32_t& out) {
        const int64_t sx = u >> 12, sy = v >> 12, fx = u & 4095, fy = v & 4095;
        const int64_t nx[4] = {sx, sx + 1, sx, sx + 1};
        const int64_t ny[4] = {sy, sy, sy + 1, sy + 1};
        // Weights are out of 256: at fx = fy = 2048 each is 2048 * 2048 >> 16 = 64.
        const int64_t wt[4] = {((4096 - fx) * (4096 - fy)) >> 16, (fx * (4096 - fy)) >> 16,
                               ((4096 - fx) * fy) >> 16, (fx * fy) >> 16};
        uint64_t c[4] = {0, 0, 0, 0};
        int64_t a[4] = {0, 0, 0, 0};
        int64_t tot = 0;
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= sw || ny[k] >= sh) continue;
            const uint32_t col = src[size_t(ny[k]) * size_t(sw) + size_t(nx[k])];
            if (col == 0) continue;
            c[k] = col;
            a[k] = wt[k];
            tot += wt[k];
        }
        // Less than half covered leaves the destination as it was, which keeps the outline hard.
        if (tot < 128) return;
        uint64_t rb = 0, g = 0;
        for (int k = 0; k < 4; ++k) {
            // Red and blue share one sum. Blue reaches at most 255 * 256 = 65280, which stays
            // below red's bits.
            rb += (c[k] & 0xFF00FFu) * uint64_t(a[k]);
            g += (c[k] & 0xFF00u) * uint64_t(a[k]);
        }
        uint32_t px;
        if (tot >= 256) {
            px = uint32_t(((rb >> 8) & 0xFF00FFu) + ((g >> 8) & 0xFF00u));
        } else {
            const uint64_t t = uint64_t(tot);
            // Dividing by the weight actually found restores full brightness; rounding down can
            // also leave a fully covered pixel at slightly under 256.
            px = uint32_t((((rb >> 16) / t) << 16) + ((g / t) & 0xFF00u) + ((rb & 0xFFFFu) / t));
        }
        // 0 means transparent, so a blend that comes out as 0 is stored as 1.
        out = px == 0 ? 1 : px;
    };

    for (int64_t y = y0; y < y1; ++y) {
        int64_t u = U0 + ((ex * IC) >> 4), v = V0 + ((ex * IS) >> 4);
        int64_t left = x1 - x0;
        size_t d = size_t(y) * size_t(dst_w) + size_t(x0);
        bool abandoned = false;
        // Jumps over the leading pixels of a row that fall outside the source on one axis.
        // Positions from -1 source pixel on count as inside, because they still blend with pixel
        // 0.
        auto skip = [&](int64_t& pos, int64_t step, int64_t extent) {
            int64_t n = 0;
            if (step < 0 && pos - 4096 * extent >= 0) {
                // With step -4096, extent 10 and pos at 12 source pixels, n is (-4096 - 8192) /
                // -4096 = 3, which lands on 9, the first position inside.
                n = fdiv(step - (pos - 4096 * extent), step);
            } else if (step >= 0 && pos + 4096 < 0) {
                if (step == 0) {
                    // A position that is before the source and does not move can never enter it,
                    // so the row is given up.
                    abandoned = true;
                    return;
                }
                n = fdiv(step - 1 - (pos + 4096), step);
            }
            if (n != 0) {
                // Both coordinates advance together, so the second call to skip must start from
                // what the first one left.
                u += IC * n;
                v += IS * n;
                d += size_t(std::max<int64_t>(n, 0));
                left -= n;
            }
        };
        skip(u, IC, sw);
        if (!abandoned) skip(v, IS, sh);
        if (!abandoned) {
            while (left > 0) {
                // Once a coordinate has passed the source in its direction of travel it cannot
                // return, so the rest of the row is empty.
                if ((IC < 0 && u < -4096) || (IC >= 0 && (u >> 12) >= sw) || (IS < 0 && v < -4096) ||
                    (IS >= 0 && (v >> 12) >= sh)) {
                    break;
                }
                if (d < dst.size()) sample(u, v, dst[d]);
                u += IC;
                v += IS;
                ++d;
                --left;
            }
        }
        U0 -= IS;
        V0 += IC;
    }
    // The clipped box that was visited; some of its pixels may be untouched.
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

std::vector<OriginalMap::Placement> OriginalDoodads::place_doodads(const OriginalArt::Resources& res, int t,
                                                                   IndexPicture& S, IndexPicture& P,
                                                                   ClassicRNG& R) {
    std::vector<OriginalMap::Placement> out;
    // Each ordinary type owns eight doodads in a row: type 3 uses 24 to 31.
    const int base = t == OriginalArt::DODOZAZOZ ? 72 : 8 * t;
    const int count =
        t == OriginalArt::DODOZAZOZ ? std::max<int>(0, int(res.set.doodads.size()) - 72) : 8;
    if (count <= 0) {
        Log::warn("OriginalMap: art has no doodads for type ", t);
        return out;
    }
    const Pic* base_pic = res.doodad(base);
    if (base_pic == nullptr || base_pic->palette.empty()) {
        Log::warn("OriginalMap: doodad ", base, " has no palette, doodads skipped");
        return out;
    }
    const auto& quant = OriginalCanvas::quantiser(base_pic->palette, t);
    const int64_t w = S.w, h = S.h;
    auto size = [&](int i) {
        const Pic* p = res.doodad(i);
        return p ? Size{p->drawn_w, p->drawn_h} : Size{};
    };
    // Counts the air rows above the first ground in a column. The column is clamped to the
    // picture, and a column without ground stops at h - 8.
    auto empty_rows = [&](int64_t col) {
        col = std::clamp<int64_t>(col, 0, w - 1);
        int64_t y = 0;
        while (y < h - 8 && S.at(col, y) == 0) ++y;
        return y;
    };
    auto tilt_of = [](int64_t dw, int64_t up, int64_t down) {
        // The mask brings negative angles into 0..8191: -100 becomes 8092. Values of 4096 and up
        // therefore stand for negative tilts.
        return (-OriginalMath::angle(dw / 2, (down - up) / 4)) & 8191;
    };
    // Looks for land in the space the sprite would fill, probing every second pixel. The centre is
    // shifted by a quarter width just as the placement below shifts x.
    auto land_in_box = [&](int64_t x, int64_t dw, int64_t dh, int64_t up, int64_t down) {
        const int64_t tilt = tilt_of(dw, up, down);
        const int64_t cx = tilt < 4096 ? x - dw / 4 : x + dw / 4;
        const int64_t span = std::max<int64_t>(1, (dw * 3) / 4);
        const int64_t margin = std::max<int64_t>(8, dh / 5);
        const int64_t top = std::max<int64_t>(0, std::min(up, down) - (8 * dh) / 10);
        for (int64_t c = cx - dw / 2 + 2; c < cx + dw / 2 - 1; c += 2) {
            if (c < 0 || c >= w) continue;
            // The expected ground is a straight line between the two measured columns. With dw =
            // 80 these are x - 20 and x + 40, hence the span of 60.
            const int64_t ground = up + ((down - up) * (c - (x - dw / 4))) / span;
            for (int64_t r = top; r < ground - margin && r < h; r += 2) {
                if (S.at(c, r) != 0) return true;
            }
        }
        return false;
    };
    std::vector<uint32_t> buf(size_t(BUF) * BUF, 0);
    bool missing_logged = false;

    int i = base + R.next_bounded_fast(count);
    int64_t x = 128;
    int64_t half_placed = 0;
    while (x < w - 128) {
        // Up to 50 draws at one position. When none fits, the walk moves on without a doodad.
        for (int tries = 0; tries < 50; ++tries) {
            const Size sz = size(i);
            const int64_t dw = sz.w, dh = sz.h;
            const int64_t up = empty_rows(x - dw / 4), down = empty_rows(x + dw / 2);
            bool fail = false;
            if (t == OriginalArt::DODOZAZOZ && std::llabs(up - down) * 4 > dw * 3) fail = true;
            if (!fail && t == OriginalArt::DODOZAZOZ && land_in_box(x, dw, dh, up, down)) fail = true;
            if (!fail && res.flag(res.set.slope_limited, i)) {
                // A slope-limited doodad 80 wide fails at a height difference of 40 if it tilts
                // with the ground, and at 80 if it stays upright.
                const int64_t lim = res.flag(res.set.tilts, i) ? dw / 2 : dw;
                if (std::llabs(up - down) >= lim) fail = true;
            }
            // The sprite must be lower than the mean air height: dh = 100 with 90 and 105 rows of
            // air fails, since 200 >= 195.
            if (!fail && 2 * dh >= up + down) fail = true;
            if (fail) {
                i = base + R.next_bounded_fast(count);
                continue;
            }
            // Place doodad i.
            int64_t tilt = tilt_of(dw, up, down);
            int64_t surf;
            // Moves x toward the measured column whose height is used as the surface. The shift
            // stays in x for the rest of the walk.
            if (tilt < 4096) {
                x -= dw / 4;
                surf = up;
            } else {
                x += dw / 4;
                surf = down;
            }
            // Cleared only after the side is chosen, so upright doodads still shift with the
            // slope.
            if (!res.flag(res.set.tilts, i)) tilt = 0;
            const Pic* pic = res.doodad(i);
            if (pic == nullptr) {
                if (!missing_logged) Log::warn("OriginalMap: art has no doodad ", i, ", skipped");
                missing_logged = true;
                break;
            }
            // Both pictures are changed because the later merge of P into S skips zeros and could
            // not carry the cut over. Colour 0 with overwrite off removes land and spares other
            // pixels.
            if (is_structure(i)) {
                OriginalCanvas::fill_disc(S, x, surf - dh / 4, dh / 2, 0, false);
                OriginalCanvas::fill_disc(P, x, surf - dh / 4, dh / 2, 0, false);
                const int64_t c = OriginalMath::cosine(tilt), s = OriginalMath::sine(tilt);
                // The footing is a row of discs along the tilted base. With dh = 50 they have
                // radius 10 and centres 20 below the surface, while the cut reaches 13 below it.
                for (int64_t k = (-dw) / 3; k < dw / 3; ++k) {
                    const int64_t fx = ((k * c) >> 16) + x;
                    const int64_t fy = surf + (dh * 4) / 10 - ((s * k) >> 16);
                    OriginalCanvas::fill_disc(S, fx, fy, (2 * dh) / 10, OriginalArt::LAND, false);
                    OriginalCanvas::fill_disc(P, fx, fy, (2 * dh) / 10, OriginalArt::LAND, false);
                }
            }
            const int64_t anchor_y = (8 * dh) / 10 + anchor_adjust(i);
            // The tilt goes from 8192ths to 65536ths of a turn, hence the 8; the destination 4096
            // is pixel 256 in sixteenths.
            const Rect r = draw_rotated_about(*res.rgb(i), pic->drawn_w, pic->drawn_h, (dw / 2) * 16, anchor_y * 16,
                                              4096, 4096, tilt * 8, 4096, buf, BUF, BUF);
            const bool front = in_front(i);
            for (int32_t by = r.y; by < r.y + r.h; ++by) {
                for (int32_t bx = r.x; bx < r.x + r.w; ++bx) {
                    uint32_t& cell = buf[size_t(by) * BUF + size_t(bx)];
                    const uint32_t col = cell;
                    // Cleared before any of the skips below, so the shared buffer is empty again
                    // for the next sprite.
                    cell = 0;
                    if (col == 0) continue;
                    // Buffer pixel 256, 256 is the anchor at x, surf; bx = 300 lands 44 columns to
                    // its right.
                    const int64_t tx = x - 256 + bx, ty = surf - 256 + by;
                    if (tx < 0 || tx > w - 2 || ty < 0 || ty > h - 2) continue;
                    const uint8_t v = quant[size_t(OriginalCanvas::bucket(col))];
                    if (v == 0) continue;
                    uint8_t& p = P.at(tx, ty);
                    if (front || p == 0) p = v;
                }
            }
            out.push_back({i, int32_t(x), int32_t(surf), int32_t(tilt)});
            half_placed = dw / 2;
            if (i == 26) x += 24;
            break;
        }
        // The next doodad is drawn before moving, as half its width is part of the gap. These two
        // draws happen whether or not something was placed.
        i = base + R.next_bounded_fast(count);
        x += size(i).w / 2;
        if (i == 26) x += 24;
        x += 32 + R.next_bounded_fast(128);
        if (t == OriginalArt::DODOZAZOZ) x += half_placed;
        half_placed = 0;
    }
    return out;
}

}  // namespace qel
