// The single walk of a dig against the three whole passes it replaces
// (rim, erase, hollow mask, each over its own disc), on random pictures,
// centres, radii and rims, edges and odd sizes included.

#include "core/DigPass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "core/DiscRows.h"

namespace qel {
namespace {

// The rule as three passes, pixel by pixel, clipped to the picture.
void three_passes(Image& img, const DigPass::Params& p) {
    const int64_t w = img.width(), h = img.height();
    // Does no bounds check, so callers must clip x and y first.
    auto px = [&](int64_t x, int64_t y) { return img.data() + (static_cast<size_t>(y) * w + x) * 4; };
    // The radius may be negative while the rim disc still exists: radius -2 with rim 5 recolours a
    // disc of radius 3 and erases nothing.
    const int64_t outer = p.radius + p.rim_width;
    if (outer >= 0) {
        const std::vector<int>& rows = DiscRows::half_widths(static_cast<int>(outer));
        for (int64_t t = -outer; t <= outer; ++t) {
            const int64_t y = p.cy + t;
            if (y < 0 || y >= h) continue;
            // The centre row itself takes the lower colour.
            const Color8 c = t < 0 ? p.upper : p.lower;
            for (int64_t x = p.cx - rows[t + outer]; x <= p.cx + rows[t + outer]; ++x) {
                if (x < 0 || x >= w) continue;
                uint8_t* q = px(x, y);
                // Alpha 25 and below is left untouched, so the rim never appears in empty air.
                if (q[3] <= 25) continue;
                // A pixel that is already hollow (254) takes the rim colour but stays hollow.
                const uint8_t a = q[3] == 254 ? 254 : c.a;
                q[0] = c.r, q[1] = c.g, q[2] = c.b, q[3] = a;
            }
        }
    }
    // Must follow the rim, which was painted as a full disc; clearing the inner disc leaves just
    // the ring.
    if (p.radius >= 0) {
        const std::vector<int>& rows = DiscRows::half_widths(static_cast<int>(p.radius));
        for (int64_t t = -p.radius; t <= p.radius; ++t) {
            const int64_t y = p.cy + t;
            if (y < 0 || y >= h) continue;
            for (int64_t x = p.cx - rows[t + p.radius]; x <= p.cx + rows[t + p.radius]; ++x) {
                if (x >= 0 && x < w) std::fill(px(x, y), px(x, y) + 4, uint8_t{0});
            }
        }
    }
    // The shift rounds down, also below zero: cx = -3 gives cell -2, where division would give -1.
    // Radii 0 and 1 give cr = 0 and no mask.
    const int64_t ccx = p.cx >> 1, ccy = p.cy >> 1, cr = p.radius >> 1;
    if (cr > 0) {
        for (const DiscRows::Span& s : DiscRows::spans(static_cast<int>(cr))) {
            for (int64_t gx = ccx + s[1]; gx <= ccx + s[2]; ++gx) {
                for (int64_t d = 0; d < 4; ++d) {
                    // d walks the 2 x 2 pixels of a cell; d = 3 is its lower right one.
                    const int64_t x = 2 * gx + d % 2, y = 2 * (ccy + s[0]) + d / 2;
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    uint8_t* q = px(x, y);
                    // Runs last so that fresh rim pixels are hollowed too, while erased ones, now
                    // alpha 0, stay empty.
                    if (q[3] != 0 && q[3] != 254) q[3] = 254;
                }
            }
        }
    }
}

TEST(DigPass, OneWalkEqualsTheThreePasses) {
    std::mt19937 rng(20261231);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // The values sit on both sides of the limits at 25 and 254; repeated entries are picked more
    // often.
    const uint8_t alphas[] = {0, 0, 1, 20, 25, 26, 200, 253, 254, 254, 255, 255, 255};
    const uint8_t rim_alphas[] = {0, 1, 128, 254, 255};
    for (int round = 0; round < 400; ++round) {
        Image img(pick(1, 90), pick(1, 90));
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.set_pixel(x, y, Color8{static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(pick(0, 255)),
                                           static_cast<uint8_t>(pick(0, 255)), alphas[pick(0, 12)]});
        DigPass::Params p;
        // Centres up to 40 pixels outside the picture exercise clipping on all sides.
        p.cx = pick(-40, img.width() + 40);
        p.cy = pick(-40, img.height() + 40);
        p.radius = pick(-6, 50);
        p.rim_width = pick(0, 9);
        p.upper = Color8{static_cast<uint8_t>(pick(0, 255)), 7, 9, rim_alphas[pick(0, 4)]};
        p.lower = Color8{3, static_cast<uint8_t>(pick(0, 255)), 5, rim_alphas[pick(0, 4)]};
        Image want = img;
        // The expected picture comes from its own copy, so img is still unchanged when the single
        // walk starts.
        three_passes(want, p);
        const Image before = img;
        const RectI box = DigPass::run(img, p);
        ASSERT_EQ(img, want) << "round " << round << ": " << p.cx << ", " << p.cy << " r " << p.radius << " rim "
                             << p.rim_width;
        // Every changed pixel lies in the returned box.
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                // The box may be larger than needed; a pixel rewritten with its old value does not
                // count as changed.
                if (img.get_pixel(x, y) != before.get_pixel(x, y)) {
                    ASSERT_TRUE(box.contains(x, y)) << round;
                }
            }
        }
    }
}

}  // namespace
}  // namespace qel
