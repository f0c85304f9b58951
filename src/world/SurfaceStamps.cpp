/*
 * Lays texture pixels onto a land picture passed in and remembers nothing between calls. The
 * stampers work out a texture column and a top row and leave writing, clipping and the alpha test
 * to copy_texture_column. Grass and underhang positions are read from a scan picture, the edge
 * curve from numbers alone. Dirt tiling picks pixels by near-white colour, so it would also
 * recolour near-white texels left by an earlier stamp.
 */
#include "world/SurfaceStamps.h"

#include <algorithm>

#include "core/DetMath.h"

namespace qel {

void SurfaceStamps::copy_texture_column(const RgbaView& image, const RgbaView& tex, int64_t tx,
                                        int64_t x, int64_t top) {
    if (x < 0 || x >= image.width || tx < 0 || tx >= tex.width) return;
    for (int64_t gy = 0; gy < tex.height; ++gy) {
        const int64_t y = top + gy;
        if (y < 0 || y >= image.height) continue;
        const uint8_t* s = tex.at(tx, gy);
        // A texel that passes replaces the pixel outright, alpha included; nothing is blended.
        if (s[3] < ALPHA_LAND_01) continue;
        uint8_t* d = image.at(x, y);
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = s[3];
    }
}

void SurfaceStamps::tile_dirt(const RgbaView& image, const RgbaView& dirt) {
    if (dirt.empty() || image.empty()) return;
    const int64_t dw = dirt.width, dh = dirt.height;
    for (int64_t y = 0; y < image.height; ++y) {
        for (int64_t x = 0; x < image.width; ++x) {
            uint8_t* p = image.at(x, y);
            if (p[3] < 128 || p[0] < 253 || p[1] < 253 || p[2] < 253) continue;
            // With 4 x 2 dirt, pixel (5, 1) gives (1 * 4 + 5) mod 8 = 1, which is dirt pixel (1,
            // 0).
            const int64_t k = ((y % dh) * dw + x) % (dw * dh);
            const uint8_t* s = dirt.at(k % dw, k / dw);
            p[0] = s[0];
            p[1] = s[1];
            p[2] = s[2];
            p[3] = 255;
        }
    }
}

void SurfaceStamps::stamp_grass(const RgbaView& image, const RgbaView& grass,
                                const RgbaView& scan_in, const Style& style) {
    if (grass.empty() || image.empty()) return;
    const RgbaView& scan = scan_in.empty() ? image : scan_in;
    const int64_t gw = grass.width, gh = grass.height;
    const int64_t overlap =
        static_cast<int64_t>(static_cast<double>(gh) * (0.35 + 0.5 * style.grass_vertical_offset));
    const int64_t shift = static_cast<int64_t>(style.grass_horizontal_offset);
    const int64_t W = std::min(image.width, scan.width);
    const int64_t H = std::min(image.height, scan.height);
    std::vector<int64_t> surfaces;
    for (int64_t x = 0; x < W; ++x) {
        // Surfaces are found on the scan before anything is stamped.
        surfaces.clear();
        for (int64_t y = 0; y < H; ++y) {
            if (scan.alpha(x, y) < ALPHA_LAND_05) continue;
            if (y == 0 || scan.alpha(x, y - 1) <= 25) surfaces.push_back(y);
        }
        if (surfaces.empty()) continue;
        // The shift may be negative and % keeps the sign, so the width is added before a second %:
        // x 2, shift -8 and width 5 give -1, then 4.
        const int64_t tx = (((x + shift) % gw) + gw) % gw;
        for (int64_t y0 : surfaces) {
            // For grass 64 px high and the default style the overlap is 22, so a surface at row
            // 100 puts the top at 59: 41 rows stand above the surface and 23 cover the land.
            // Writing stays within column x, so a scan that is the picture itself is still
            // unstamped in the columns to come.
            copy_texture_column(image, grass, tx, x, y0 - gh + overlap + style.grass_top_nudge_px);
        }
    }
}

void SurfaceStamps::stamp_underhang(const RgbaView& image, const RgbaView& slope,
                                    const RgbaView& scan_in, const Style& style) {
    if (slope.empty() || image.empty()) return;
    const RgbaView& scan = scan_in.empty() ? image : scan_in;
    const int64_t sw = slope.width, sh = slope.height;
    const int64_t W = std::min(image.width, scan.width);
    const int64_t H = std::min(image.height, scan.height);
    std::vector<int64_t> under;
    for (int64_t x = 0; x < W; ++x) {
        under.clear();
        for (int64_t y = 0; y <= H - 3; ++y) {
            if (scan.alpha(x, y) >= ALPHA_LAND_05 && scan.alpha(x, y + 1) <= 25) under.push_back(y);
        }
        const int64_t tx = x % sw;
        for (int64_t y0 : under) {
            // With the default nudge, a 20 px texture under a last land row of 100 runs from row
            // 95 to 114, covering the lip and hanging below it.
            copy_texture_column(image, slope, tx, x, y0 - sh / 2 + style.underhang_nudge_px);
        }
    }
}

void SurfaceStamps::stamp_edge_curve_side(const RgbaView& image, const RgbaView& grass,
                                          const RgbaView& slope, const EdgeSide& side,
                                          const Style& style) {
    if (grass.empty() || image.empty()) return;
    if (side.top_curve == 0.0 && side.bottom_curve == 0.0) return;
    const double B = side.bottom;
    const double R = side.start_row + (B - side.start_row) * side.curve_start;
    const int64_t steps = static_cast<int64_t>(B - R);
    if (steps <= 0) return;
    double previous = side.edge_x;
    const int64_t inset = static_cast<int64_t>(style.edge_grass_inset);
    for (int64_t i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        const double y = R + static_cast<double>(i);
        const double strength = side.top_curve + (side.bottom_curve - side.top_curve) * t;
        // The sine is 0 at the start row, so the curve leaves the edge without a jump. Halfway
        // down, with top_curve 1, bottom_curve 0 and intensity 1, strength is 0.5 and the edge
        // moves 64 px, to the left on a left side.
        const double amount = DetMath::sin(DetMath::PI_D * t) * strength * 128.0 * side.curve_intensity;
        const double pos = side.left ? side.edge_x - amount : side.edge_x + amount;
        const double moved = pos - previous;
        // The step is measured row to row, with previous updated even when nothing is stamped, so
        // a slow drift does not add up to a stamp.
        if ((moved < 0 ? -moved : moved) < 0.1) {
            previous = pos;
            continue;
        }
        // Moving toward the land's side is an underhang.
        const bool underhang = side.left ? moved > 0 : moved < 0;
        const RgbaView* tex = &grass;
        if (underhang) {
            if (!style.enable_underhang_dirt) {
                previous = pos;
                continue;
            }
            if (!slope.empty()) tex = &slope;
        }
        const int64_t tx = i % tex->width;
        const int64_t overlap = static_cast<int64_t>(
            static_cast<double>(tex->height) * (0.72 + 0.5 * style.grass_vertical_offset));
        int64_t target = static_cast<int64_t>(pos + style.grass_horizontal_offset);
        target = side.left ? target + inset : target - inset;
        if (target >= 0 && target < image.width) {
            const int64_t top = static_cast<int64_t>(y) - tex->height + overlap;
            copy_texture_column(image, *tex, tx, target, top);
        }
        previous = pos;
    }
}

}  // namespace qel
