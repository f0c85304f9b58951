/*
 * Checks bit storage, alpha thresholding and the tracing of set pixels into polygons. Shapes are
 * drawn as rows of text, traced with `to_polygons`, and compared vertex by vertex or by area.
 * Outline points are pixel corners, not centres, so a shape's area equals its pixel count, and the
 * tests use this to check outlines too long to write out. Outer outlines run clockwise on screen
 * and holes the other way, which the sign of the area shows.
 */
#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

using Poly = Bitmap::Polygon;

// '#' sets a bit and any other character leaves it clear. The width comes from the first row, so
// the list must not be empty.
Bitmap from_rows(const std::vector<std::string>& rows) {
    Bitmap bm(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) bm.set_bit(static_cast<int>(x), static_cast<int>(y), rows[y][x] == '#');
    }
    return bm;
}

// Twice the signed area by the shoelace sum. With y pointing down, clockwise is positive: the
// square (0,0), (1,0), (1,1), (0,1) gives 2. Leaving it doubled avoids fractions, and 64-bit
// products avoid overflow.
int64_t area2(const Poly& p) {
    int64_t s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const PointI a = p[i], b = p[(i + 1) % p.size()];
        s += int64_t{a.x} * b.y - int64_t{b.x} * a.y;
    }
    return s;
}

// Even-odd test: counts the edges crossed by a ray going right from the point.
bool point_in(const Poly& p, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // One end must be strictly above y and the other not, so a vertex shared by two edges
        // isn't counted twice. Horizontal edges never pass, which also keeps the division away
        // from zero.
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / double(p[j].y - p[i].y) + p[i].x) {
            in = !in;
        }
    }
    return in;
}

}  // namespace

TEST(Bitmap, BitsAcrossWordBoundariesAndOutside) {
    Bitmap bm(130, 3);
    for (int x : {0, 63, 64, 65, 127, 128, 129}) bm.set_bit(x, 1, true);
    EXPECT_EQ(bm.count_true(), 7);
    EXPECT_TRUE(bm.get_bit(64, 1));
    EXPECT_FALSE(bm.get_bit(64, 0));
    EXPECT_FALSE(bm.get_bit(66, 1));
    bm.set_bit(64, 1, false);
    EXPECT_FALSE(bm.get_bit(64, 1));
    bm.set_bit(-1, 0, true);
    bm.set_bit(130, 0, true);
    EXPECT_FALSE(bm.get_bit(130, 0));
    // Of the seven bits only 64 was cleared; the two writes outside the bitmap changed nothing.
    EXPECT_EQ(bm.count_true(), 6);
    bm.set_rect({120, -5, 100, 100}, true);
    // The rectangle is clipped to the bitmap. Bits 127, 128 and 129 of the middle row were already
    // set and count once, giving 33.
    EXPECT_EQ(bm.count_true(), 10 * 3 + 3);  // columns 120..129 on all rows, plus 0, 63, 65
    EXPECT_TRUE(Bitmap(0, 5).empty());
}

TEST(Bitmap, FromAlphaUsesAStrictThreshold) {
    Image img(4, 1);
    // The pairs straddle the thresholds: a tenth of 255 is 25.5 and a half is 127.5.
    const uint8_t alphas[] = {25, 26, 127, 128};
    for (int x = 0; x < 4; ++x) img.set_pixel(x, 0, {0, 0, 0, alphas[x]});
    const Bitmap tenth = Bitmap::from_image_alpha(img);
    EXPECT_FALSE(tenth.get_bit(0, 0));
    EXPECT_TRUE(tenth.get_bit(1, 0));
    const Bitmap half = Bitmap::from_image_alpha(img, 0.5f);
    EXPECT_FALSE(half.get_bit(2, 0));
    EXPECT_TRUE(half.get_bit(3, 0));
}

TEST(Bitmap, OutlinesOfSimpleShapesAreExactAndClockwise) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<Poly> want;
    };
    // Vertices are compared in order, so the starting corner matters too. Straight runs are merged
    // even at tolerance 0: the 3 x 2 rectangle has four vertices, not ten.
    const Case cases[] = {
        {"one pixel", {"...", ".#.", "..."}, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        {"rectangle", {"....", ".###", ".###"}, {{{1, 1}, {4, 1}, {4, 3}, {1, 3}}}},
        {"L shape", {"#..", "#..", "###"}, {{{0, 0}, {1, 0}, {1, 2}, {3, 2}, {3, 3}, {0, 3}}}},
        // Corner-touching pixels are separate regions, in scan order.
        {"diagonal", {"#.", ".#"}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        {"anti-diagonal", {".#", "#."}, {{{1, 0}, {2, 0}, {2, 1}, {1, 1}}, {{0, 1}, {1, 1}, {1, 2}, {0, 2}}}},
        {"nothing", {"...", "..."}, {}},
    };
    for (const Case& c : cases) {
        const Bitmap bm = from_rows(c.rows);
        const auto got = bm.to_polygons({0, 0, bm.width(), bm.height()}, 0.0f);
        EXPECT_EQ(got, c.want) << c.name;
        for (const Poly& p : got) EXPECT_GT(area2(p), 0) << c.name;
    }
}

TEST(Bitmap, HolesAreLeftOutUnlessAsked) {
    const Bitmap ring = from_rows({"####", "#..#", "####"});
    const auto solid = ring.to_polygons({0, 0, 4, 3}, 0.0f);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0], (Poly{{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    const auto both = ring.to_polygons({0, 0, 4, 3}, 0.0f, true);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(area2(both[0]) + area2(both[1]), 2 * (12 - 2));  // outer minus the hole
    // The hole is found by its negative area, so the test doesn't depend on which outline comes
    // first.
    const Poly& hole = area2(both[0]) < 0 ? both[0] : both[1];
    EXPECT_EQ(hole.size(), 4u);
    EXPECT_EQ(area2(hole), -2 * 2);
}

TEST(Bitmap, RegionTouchingItselfAtACornerIsTracedOnce) {
    // The clear pixel at (1, 1) reaches the outside through a corner, so it
    // is not a hole; the outline visits that corner twice.
    const Bitmap bm = from_rows({"##.", "#.#", "###"});
    const auto got = bm.to_polygons({0, 0, 3, 3}, 0.0f, true);
    int64_t total = 0;
    for (const Poly& p : got) total += area2(p);
    // Seven pixels are set, so the signed areas must add up to 14, however the outline passes
    // through the shared corner.
    EXPECT_EQ(total, 2 * bm.count_true());
}

TEST(Bitmap, RectClipsTheTracedArea) {
    const Bitmap bm = from_rows({"#####", "#####", "#####"});
    const auto got = bm.to_polygons({1, 1, 10, 1}, 0.0f);
    ASSERT_EQ(got.size(), 1u);
    // The rectangle is cut to columns 1 to 4 of row 1. The result stays in bitmap coordinates and
    // isn't shifted to the rectangle's origin.
    EXPECT_EQ(got[0], (Poly{{1, 1}, {5, 1}, {5, 2}, {1, 2}}));
    EXPECT_TRUE(bm.to_polygons({6, 0, 3, 3}, 1.0f).empty());
}

TEST(Bitmap, SimplificationKeepsTheShapeWithinTolerance) {
    // A filled disc: every staircase corner at epsilon 0, few vertices at 1,
    // and the simplified outline still holds the disc's pixels.
    const int n = 64, r = 25;
    Bitmap disc(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Twice the distance from the pixel's centre to the disc's, which keeps it whole: x =
            // 32 gives 1, half a pixel. The radius is doubled to match, hence 4 * r * r.
            const int dx = 2 * x + 1 - n, dy = 2 * y + 1 - n;
            disc.set_bit(x, y, dx * dx + dy * dy <= 4 * r * r);
        }
    }
    const auto exact = disc.to_polygons({0, 0, n, n}, 0.0f);
    const auto simple = disc.to_polygons({0, 0, n, n}, 1.0f);
    ASSERT_EQ(exact.size(), 1u);
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_EQ(area2(exact[0]), 2 * disc.count_true());
    EXPECT_LT(simple[0].size(), exact[0].size() / 2);
    EXPECT_GE(simple[0].size(), 8u);
    for (const PointI& p : simple[0]) {
        EXPECT_NE(std::find(exact[0].begin(), exact[0].end(), p), exact[0].end());  // kept corners are original
    }
    EXPECT_NEAR(static_cast<double>(area2(simple[0])) / area2(exact[0]), 1.0, 0.03);
    // Pixels well inside the disc are inside the outline; well outside, outside.
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0);
            // Pixels within 2 of the edge are left unchecked, since simplification may move the
            // outline there.
            if (d < r - 2) {
                EXPECT_TRUE(point_in(simple[0], x + 0.5, y + 0.5));
            }
            if (d > r + 2) {
                EXPECT_FALSE(point_in(simple[0], x + 0.5, y + 0.5));
            }
        }
    }
    // A huge tolerance never collapses an outline below a triangle.
    const auto coarse = disc.to_polygons({0, 0, n, n}, 1000.0f);
    ASSERT_EQ(coarse.size(), 1u);
    EXPECT_GE(coarse[0].size(), 3u);
}

}  // namespace qel
