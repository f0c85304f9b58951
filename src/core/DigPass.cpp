#include "core/DigPass.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// Pixels as little-endian words: red in the low byte, alpha in the high one.
static_assert(std::endian::native == std::endian::little);
constexpr uint32_t ALPHA_SHIFT = 24;
constexpr uint32_t RGB_MASK = 0x00FFFFFFu;
constexpr uint32_t HOLLOW_WORD = uint32_t{DigPass::HOLLOW_ALPHA} << ALPHA_SHIFT;

uint32_t word(Color8 c) {
    return uint32_t{c.r} | uint32_t{c.g} << 8 | uint32_t{c.b} << 16 | uint32_t{c.a} << ALPHA_SHIFT;
}

// One loop for the three per-pixel steps that remain outside the erased
// span: faint pixels (alpha 1 to 25) and the others each map to a fixed word
// or keep their own, decided by the alpha alone.
struct PixelRule {
    bool recolour;        // the rim covers the piece
    uint32_t solid;       // a recoloured pixel that was not hollow
    uint32_t hollow;      // a recoloured pixel that was hollow
    bool hollow_faint;    // the hollow mask covers the piece
};

void apply(uint8_t* p, int64_t n, const PixelRule& rule) {
    for (int64_t i = 0; i < n; ++i, p += 4) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        const uint32_t a = v >> ALPHA_SHIFT;
        uint32_t out = v;
        if (a > DigPass::RIM_MIN_ALPHA && rule.recolour) {
            out = a == DigPass::HOLLOW_ALPHA ? rule.hollow : rule.solid;
        } else if (a != 0 && rule.hollow_faint) {
            out = (v & RGB_MASK) | HOLLOW_WORD;
        }
        std::memcpy(p, &out, 4);
    }
}

PixelRule rim_rule(Color8 c, bool then_hollow) {
    const uint32_t rgb = word(c) & RGB_MASK;
    PixelRule r;
    r.recolour = true;
    r.hollow = rgb | HOLLOW_WORD;
    // After the rim the mask turns a recoloured solid pixel hollow, unless
    // the rim's own alpha left it empty.
    r.solid = then_hollow && c.a != 0 ? rgb | HOLLOW_WORD : word(c);
    r.hollow_faint = then_hollow;
    return r;
}

PixelRule hollow_rule() {
    PixelRule r;
    r.recolour = false;
    r.solid = r.hollow = 0;
    r.hollow_faint = true;
    return r;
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
        if (ring.empty() && cells.empty()) continue;
        // The erased span lies inside the ring (a smaller disc, clipped
        // alike); the ring outside it is split by the cells' span.
        uint8_t* row = img.data() + static_cast<size_t>(y) * stride;
        const Color8 c = t < 0 ? p.upper : p.lower;
        auto run = [&](Span s, const PixelRule& rule) {
            if (!s.empty()) apply(row + static_cast<size_t>(s.lo) * 4, s.hi - s.lo + 1, rule);
        };
        auto ring_part = [&](Span part) {
            if (part.empty()) return;
            if (cells.empty() || cells.hi < part.lo || cells.lo > part.hi) {
                run(part, rim_rule(c, false));
                return;
            }
            run(Span{part.lo, cells.lo - 1}, rim_rule(c, false));
            run(Span{std::max(part.lo, cells.lo), std::min(part.hi, cells.hi)}, rim_rule(c, true));
            run(Span{cells.hi + 1, part.hi}, rim_rule(c, false));
        };
        if (!ring.empty()) {
            if (erase.empty()) {
                ring_part(ring);
            } else {
                ring_part(Span{ring.lo, erase.lo - 1});
                std::memset(row + static_cast<size_t>(erase.lo) * 4, 0, static_cast<size_t>(erase.hi - erase.lo + 1) * 4);
                ring_part(Span{erase.hi + 1, ring.hi});
            }
        }
        // Cells beyond the ring (a rim narrower than the cells' rounding).
        if (!cells.empty()) {
            if (ring.empty()) {
                run(cells, hollow_rule());
            } else {
                run(Span{cells.lo, std::min(cells.hi, ring.lo - 1)}, hollow_rule());
                run(Span{std::max(cells.lo, ring.hi + 1), cells.hi}, hollow_rule());
            }
        }
        const int64_t lo = ring.empty() ? cells.lo : cells.empty() ? ring.lo : std::min(ring.lo, cells.lo);
        const int64_t hi = ring.empty() ? cells.hi : cells.empty() ? ring.hi : std::max(ring.hi, cells.hi);
        bx0 = std::min(bx0, lo);
        bx1 = std::max(bx1, hi);
        by0 = std::min(by0, y);
        by1 = y;
    }
    if (by0 > by1) return {};
    return RectI{static_cast<int>(bx0), static_cast<int>(by0), static_cast<int>(bx1 - bx0 + 1),
                 static_cast<int>(by1 - by0 + 1)};
}

}  // namespace qel
