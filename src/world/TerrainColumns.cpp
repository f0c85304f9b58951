/*
 * Draws a height list as solid land, one span between neighbouring samples at a time. A gentle
 * span is filled column by column from an eased surface; a run of steep spans gets its face row by
 * row and solid columns beneath. The small fill helpers clip to the picture, so samples may lie
 * outside it. Rows count downward, so the smaller value is the higher ground.
 */
#include "world/TerrainColumns.h"

#include <algorithm>

#include "world/MapTrig.h"

namespace qel {

namespace {

void fill_row(const RgbaView& img, int64_t y, int64_t x0, int64_t x1) {
    if (y < 0 || y >= img.height) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, img.width);
    for (int64_t x = x0; x < x1; ++x) img.set_white(x, y);
}

void fill_column_down(const RgbaView& img, int64_t x, int64_t top) {
    if (x < 0 || x >= img.width) return;
    for (int64_t y = std::max<int64_t>(top, 0); y < img.height; ++y) img.set_white(x, y);
}

int sign(int64_t v) { return (v > 0) - (v < 0); }

}  // namespace

int32_t TerrainColumns::margin_for_type(int type) {
    return (type == 4 || type == 5 || type == 8 || type == 9) ? 0 : 32;
}

void TerrainColumns::safe_pixel(const RgbaView& image, int64_t x, int64_t y, uint8_t out[4]) {
    if (!image.inside(x, y)) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    const uint8_t* p = image.at(x, y);
    for (int i = 0; i < 4; ++i) out[i] = p[i];
}

void TerrainColumns::fill(const RgbaView& img, const std::vector<int32_t>& h, int32_t margin) {
    const int64_t L = static_cast<int64_t>(h.size());
    if (L < 2 || img.empty()) return;
    const int64_t W = img.width;
    const int64_t H = img.height;
    const int64_t m = margin;
    // Multiplying before dividing puts the last sample exactly on W - m: with W 1064, m 32 and L
    // 5, the samples fall on 32, 282, 532, 782 and 1032.
    auto X = [&](int64_t k) { return k * (W - 2 * m) / (L - 1) + m; };
    auto Y = [&](int64_t k) { return static_cast<int64_t>(h[k]) + 32; };

    int64_t i = 0;
    while (i < L - 1) {
        int64_t left_x = X(i), right_x = X(i + 1);
        int64_t left_h = Y(i), right_h = Y(i + 1);
        int64_t w = right_x - left_x;
        // Samples packed closer than one column can share an X; such a segment has no width to
        // divide by and is passed over.
        if (w <= 0) {
            ++i;
            continue;
        }
        // Division truncates toward zero, so a drop of 39 px over 20 columns gives 1 and stays
        // gentle, while 40 px gives 2 and is steep.
        const int64_t slope = (right_h - left_h) / w;
        if (slope >= 2 || slope <= -2) {
            // Merge the following steep segments of the same direction.
            while (i < L - 2) {
                ++i;
                const int64_t sw = X(i + 1) - X(i);
                bool merged = false;
                if (sw > 0) {
                    const int64_t s = (Y(i + 1) - Y(i)) / sw;
                    if ((s >= 2 || s <= -2) && sign(s) == sign(slope)) {
                        right_x = X(i + 1);
                        right_h = Y(i + 1);
                        merged = true;
                    }
                }
                if (!merged) {
                    // Step back so that the ++i at the end of the outer loop lands on the segment
                    // that did not join, which is then handled on its own.
                    --i;
                    break;
                }
            }
            w = right_x - left_x;
            if (right_h < left_h) {
                // Rising run: filled from the right, the high end.
                const int64_t span = right_h - left_h;
                for (int64_t y = right_h; y < left_h; ++y) {
                    if (y < 0 || y >= H) continue;
                    // span is negative here. Apart from the sine term, d falls from w at right_h
                    // to 0 at left_h in 16.16 fixed point: with w 10, halfway down leaves 5
                    // columns empty on the left and fills 5 on the right.
                    const int64_t p = 8192 * (y - right_h) / span;
                    const int64_t d =
                        ((w / 2) * (MapTrig::sine(p) + (y - left_h) * 131072 / span)) >> 16;
                    int64_t x0 = left_x + d;
                    int64_t n = w - d;
                    if (x0 < 0) {
                        n += x0;
                        x0 = 0;
                    }
                    if (x0 + n > W) n = W - x0;
                    if (n > 0) fill_row(img, y, x0, x0 + n);
                }
            } else if (left_h < right_h) {
                // Falling run: filled from the left, the high end.
                const int64_t span = right_h - left_h;
                for (int64_t y = left_h; y < right_h; ++y) {
                    if (y < 0 || y >= H) continue;
                    const int64_t p = (y - right_h) * 8192 / span;
                    // Here d is the filled width itself; it grows from 0 at left_h toward w at
                    // right_h, bent by the sine.
                    int64_t d =
                        (((y - left_h) * 131072 / span + MapTrig::sine(p)) * (w / 2)) >> 16;
                    int64_t x0 = left_x;
                    if (x0 < 0) {
                        d += x0;
                        x0 = 0;
                    }
                    if (x0 + d > W) d = W - x0;
                    if (d > 0) fill_row(img, y, x0, std::min(W, x0 + d));
                }
            }
            // The face loops stop short of the lower end; from that row down every column of the
            // run is solid.
            const int64_t f = std::max(left_h, right_h);
            for (int64_t x = left_x; x < right_x; ++x) fill_column_down(img, x, f);
        } else {
            for (int64_t x = left_x; x < right_x; ++x) {
                if (x < 0 || x >= W) continue;
                const int64_t q = (x - left_x) * 4096 / w;
                const int64_t top =
                    (left_h * 65536 + (right_h - left_h) * ((65536 - MapTrig::cosine(q)) / 2)) >> 16;
                fill_column_down(img, x, top);
            }
        }
        ++i;
    }
}

}  // namespace qel
