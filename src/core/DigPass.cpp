#include "core/DigPass.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/DiscRows.h"

namespace qel {

namespace {

// Pixels lo..hi of one row; empty when lo > hi.
struct Span {
    int64_t lo = 0;
    int64_t hi = -1;
    bool empty() const { return lo > hi; }
    bool has(int64_t x) const { return lo <= x && x <= hi; }
    Span clipped(int64_t width) const { return Span{std::max<int64_t>(lo, 0), std::min<int64_t>(hi, width - 1)}; }
};

void rim(uint8_t* p, int64_t n, Color8 c) {
    for (int64_t i = 0; i < n; ++i, p += 4) {
        const uint8_t a = p[3];
        if (a <= DigPass::RIM_MIN_ALPHA) continue;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = a == DigPass::HOLLOW_ALPHA ? DigPass::HOLLOW_ALPHA : c.a;
    }
}

// The rim and then the hollow mask on the same pixels.
void rim_then_hollow(uint8_t* p, int64_t n, Color8 c) {
    // After the rim a recoloured pixel has alpha 254 (it was hollow) or the
    // rim's alpha; the mask then turns anything drawn and solid hollow.
    const uint8_t recoloured = c.a == 0 ? 0 : DigPass::HOLLOW_ALPHA;
    for (int64_t i = 0; i < n; ++i, p += 4) {
        const uint8_t a = p[3];
        if (a <= DigPass::RIM_MIN_ALPHA) {
            if (a != 0) p[3] = DigPass::HOLLOW_ALPHA;
            continue;
        }
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = a == DigPass::HOLLOW_ALPHA ? DigPass::HOLLOW_ALPHA : recoloured;
    }
}

void hollow(uint8_t* p, int64_t n) {
    for (int64_t i = 0; i < n; ++i, p += 4) {
        if (p[3] != 0) p[3] = DigPass::HOLLOW_ALPHA;
    }
}

// Half-widths of a disc, or null when the disc has no rows.
const std::vector<int>* rows_of(int64_t radius) {
    return radius >= 0 ? &DiscRows::half_widths(static_cast<int>(radius)) : nullptr;
}

}  // namespace

RectI DigPass::run(Image& img, const Params& p) {
    const int64_t width = img.width(), height = img.height();
    if (width <= 0 || height <= 0) return {};
    const int64_t r = p.radius, outer = p.radius + p.rim_width;
    const int64_t ccx = p.cx >> 1, ccy = p.cy >> 1, cr = r >> 1;
    // At most one of these is an uncached (scratch) row list: only the rim
    // disc can pass the cache's largest radius.
    const std::vector<int>* rim_rows = rows_of(outer);
    const std::vector<int>* erase_rows = rows_of(r);
    const std::vector<int>* cell_rows = cr > 0 ? rows_of(cr) : nullptr;

    int64_t y0 = outer >= 0 ? p.cy - outer : INT64_MAX, y1 = outer >= 0 ? p.cy + outer : INT64_MIN;
    if (cell_rows) {
        y0 = std::min(y0, 2 * (ccy - cr));
        y1 = std::max(y1, 2 * (ccy + cr) + 1);
    }
    y0 = std::max<int64_t>(y0, 0);
    y1 = std::min<int64_t>(y1, height - 1);

    int64_t bx0 = INT64_MAX, bx1 = INT64_MIN, by0 = INT64_MAX, by1 = INT64_MIN;
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int64_t y = y0; y <= y1; ++y) {
        const int64_t t = y - p.cy;
        Span ring, erase, cells;
        if (rim_rows && t >= -outer && t <= outer) {
            const int64_t w = (*rim_rows)[static_cast<size_t>(t + outer)];
            ring = Span{p.cx - w, p.cx + w}.clipped(width);
        }
        if (erase_rows && t >= -r && t <= r) {
            const int64_t w = (*erase_rows)[static_cast<size_t>(t + r)];
            erase = Span{p.cx - w, p.cx + w}.clipped(width);
        }
        if (cell_rows) {
            const int64_t dg = (y >> 1) - ccy;
            if (dg >= -cr && dg <= cr) {
                const int64_t w = (*cell_rows)[static_cast<size_t>(dg + cr)];
                cells = Span{2 * (ccx - w), 2 * (ccx + w) + 1}.clipped(width);
            }
        }
        // The ends of the spans cut the row into pieces, each covered by the
        // same steps throughout.
        int64_t cuts[6];
        int n = 0;
        for (const Span& s : {ring, erase, cells}) {
            if (s.empty()) continue;
            cuts[n++] = s.lo;
            cuts[n++] = s.hi + 1;
        }
        if (n == 0) continue;
        for (int i = 1; i < n; ++i) {  // at most six: insertion order
            for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
        }
        bx0 = std::min(bx0, cuts[0]);
        bx1 = std::max(bx1, cuts[n - 1] - 1);
        by0 = std::min(by0, y);
        by1 = y;
        uint8_t* row = img.data() + static_cast<size_t>(y) * stride;
        const Color8 c = t < 0 ? p.upper : p.lower;
        for (int i = 0; i + 1 < n; ++i) {
            const int64_t a = cuts[i], len = cuts[i + 1] - a;
            if (len <= 0) continue;
            uint8_t* px = row + static_cast<size_t>(a) * 4;
            // Erasing comes after the rim and leaves nothing for the mask.
            if (erase.has(a)) {
                std::memset(px, 0, static_cast<size_t>(len) * 4);
            } else if (ring.has(a)) {
                if (cells.has(a)) {
                    rim_then_hollow(px, len, c);
                } else {
                    rim(px, len, c);
                }
            } else if (cells.has(a)) {
                hollow(px, len);
            }
        }
    }
    if (by0 > by1) return {};
    return RectI{static_cast<int>(bx0), static_cast<int>(by0), static_cast<int>(bx1 - bx0 + 1),
                 static_cast<int>(by1 - by0 + 1)};
}

}  // namespace qel
