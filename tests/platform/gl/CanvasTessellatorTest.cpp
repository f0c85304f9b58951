/*
 * Checks the triangles that shapes are turned into, without a GL context. A CanvasTessellator
 * writes plain triangle lists into the vector it is given, and the tests judge them by covered
 * area, vertex count and per-vertex colour instead of a fixed triangle order. Shapes that cover
 * nothing must leave the vector empty.
 */
#include <gtest/gtest.h>

#include "platform/gfx/gl/CanvasTessellator.h"

namespace qel {
namespace {

// Adds up half the absolute cross product of every three vertices, so winding doesn't matter:
// (0,0), (10,0), (0,10) gives 100 / 2 = 50. Overlapping triangles count twice, which makes the sum
// too large. The bound i + 2 keeps an empty list from being read.
float area_of(const std::vector<CanvasVertex>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) /
             2;
    return a;
}

TEST(CanvasTessellator, PolygonsOfEitherWindingAndConcaveOnesCoverTheirArea) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        float area;
    } cases[] = {
        {"square clockwise", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        {"square counter-clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 100},
        {"L shape", {{0, 0}, {50, 0}, {50, 20}, {20, 20}, {20, 50}, {0, 50}}, 50 * 20 + 30 * 20},
        {"collinear points on an edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        {"closing point repeated", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 50},
    };
    // One colour serves all points and the UV list may be empty. The repeated closing point must
    // add no area: the triangle stays at 50.
    for (const Case& c : cases) {
        std::vector<CanvasVertex> out;
        EXPECT_TRUE(CanvasTessellator(out).polygon(c.points, {Color::white()}, {})) << c.name;
        EXPECT_NEAR(area_of(out), c.area, 1e-3) << c.name;
    }
}

TEST(CanvasTessellator, DegeneratePolygonsDrawNothing) {
    const std::vector<std::vector<Vector2>> bad = {
        {{0, 0}, {1, 1}},
        {{0, 0}, {5, 5}, {10, 10}},      // a line
        {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
    };
    for (const auto& points : bad) {
        std::vector<CanvasVertex> out;
        // The false result and the untouched vector go together, so a caller has nothing to draw
        // or undo.
        EXPECT_FALSE(CanvasTessellator(out).polygon(points, {Color::white()}, {}));
        EXPECT_TRUE(out.empty());
    }
}

TEST(CanvasTessellator, PerPointColoursAndUvsFollowTheirPoints) {
    std::vector<CanvasVertex> out;
    const std::vector<Vector2> pts = {{0, 0}, {10, 0}, {0, 10}};
    ASSERT_TRUE(CanvasTessellator(out).polygon(pts, {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)},
                                               {{0, 0}, {1, 0}, {0, 1}}));
    ASSERT_EQ(out.size(), 3u);
    // Vertices are found by position, since the order within the triangle is left open. x = 10
    // marks the green point and y = 10 the one with v = 1.
    for (const CanvasVertex& v : out) {
        if (v.x == 10) {
            EXPECT_EQ(v.g, 1.0f);
        }
        if (v.y == 10) {
            EXPECT_EQ(v.v, 1.0f);
        }
    }
}

TEST(CanvasTessellator, HairlinesFadeInsteadOfVanishing) {
    std::vector<CanvasVertex> thin, wide;
    CanvasTessellator(thin).segment({0, 0}, {10, 0}, Color::white(), Color::white(), 0.25f, false);
    CanvasTessellator(wide).segment({0, 0}, {10, 0}, Color::white(), Color::white(), 4.0f, false);
    ASSERT_EQ(thin.size(), 6u);
    // Below one pixel the width moves into alpha: 0.25 wide becomes 1 wide at a quarter of the
    // opacity.
    EXPECT_FLOAT_EQ(thin[0].a, 0.25f);
    EXPECT_NEAR(area_of(thin), 10.0f, 1e-4);  // drawn one pixel wide
    EXPECT_NEAR(area_of(wide), 40.0f, 1e-4);
    std::vector<CanvasVertex> none;
    // Equal end points give no direction to widen the line across.
    CanvasTessellator(none).segment({3, 3}, {3, 3}, Color::white(), Color::white(), 4.0f, false);
    EXPECT_TRUE(none.empty());
}

TEST(CanvasTessellator, AntialiasedEdgesRampToTransparent) {
    std::vector<CanvasVertex> out;
    CanvasTessellator(out).segment({0, 0}, {10, 0}, Color::white(), Color::white(), 2.0f, true);
    // 18 vertices are six triangles: room for the core quad and a fading strip along each long
    // side.
    ASSERT_EQ(out.size(), 18u);
    int clear = 0;
    float far = 0;
    for (const CanvasVertex& v : out)
        if (v.a == 0.0f) {
            ++clear;
            far = std::max(far, std::fabs(v.y));
        }
    EXPECT_GT(clear, 0);
    // The line lies on y = 0, so the outermost clear vertices sit at half the width, 1, plus the
    // feather.
    EXPECT_FLOAT_EQ(far, 1.0f + CanvasTessellator::FEATHER);
}

TEST(CanvasTessellator, CircleSegmentsGrowWithSizeWithinBounds) {
    // A zero or negative radius means no segments at all, below the usual minimum of 8.
    EXPECT_EQ(CanvasTessellator::circle_segments(0), 0);
    EXPECT_EQ(CanvasTessellator::circle_segments(-3), 0);
    EXPECT_GE(CanvasTessellator::circle_segments(1), 8);
    EXPECT_LT(CanvasTessellator::circle_segments(4), CanvasTessellator::circle_segments(100));
    // The cap keeps a huge radius from asking for an unbounded number of vertices.
    EXPECT_EQ(CanvasTessellator::circle_segments(1e9f), CanvasTessellator::MAX_CIRCLE_SEGMENTS);
    std::vector<CanvasVertex> out;
    CanvasTessellator(out).filled_circle({0, 0}, 50, Color::white(), false);
    // Straight sides lose a little area, and 1% allows for that. An octagon with its corners on
    // the circle would cover only about 90% and fail.
    EXPECT_NEAR(area_of(out), 3.14159f * 2500, 3.14159f * 2500 * 0.01f);
}

}  // namespace
}  // namespace qel
