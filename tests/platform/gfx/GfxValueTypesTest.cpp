/*
 * Checks the plain value types for colour, vector, rectangle and 2D transform against
 * hand-computed results. Each test builds its values afresh and shares no state, so tests can run
 * in any order. Exact comparison is used where the floats come out exact or a default is returned,
 * and expect_near takes over once roots, sines or inverses bring rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect2.h"
#include "platform/gfx/Transform2D.h"
#include "platform/gfx/Vector2.h"

namespace qel {
namespace {

// Compares each axis on its own, so a failure shows which component is off; eps bounds each axis,
// not the distance.
void expect_near(Vector2 got, Vector2 want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

TEST(Color, HexTextsReadAndWrite) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
        const char* written;
    };
    const Case cases[] = {
        {"ff8000", true, Color::from_rgba8(255, 128, 0), "ff8000"},
        {"#FF8000", true, Color::from_rgba8(255, 128, 0), "ff8000"},
        {"00000080", true, Color::from_rgba8(0, 0, 0, 128), "00000080"},
        {"12345", false, Color::white(), "ffffff"},
        {"gg0000", false, Color::white(), "ffffff"},
        {"#", false, Color::white(), "ffffff"},
        {"", false, Color::white(), "ffffff"},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so a from_hex that never writes to it fails
        // in both the good and the refused cases.
        bool ok = !c.ok;
        const Color got = Color::from_hex(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(got, c.color) << c.text;
        EXPECT_EQ(got.to_hex(), c.written) << c.text;
    }
}

TEST(Color, BytesAreRoundedAndClamped) {
    uint8_t out[4];
    Color{1.5f, -0.2f, 0.5f, 0.999f}.to_rgba8(out);
    // 1.5 and -0.2 clamp to the ends. 0.5 * 255 = 127.5 rounds up to 128 and 0.999 * 255 = 254.7
    // to 255, where truncation would give 127 and 254.
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 128);
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(Color(0.5f, 0.5f, 1, 1) * Color(0.5f, 1, 0, 0.5f), Color(0.25f, 0.5f, 0, 0.5f));
}

TEST(Vector2, NormalisingZeroStaysZeroAndOtherVectorsConvert) {
    // A zero vector has no length to divide by; the result must be zero, not NaN.
    EXPECT_EQ(Vector2{}.normalized(), Vector2{});
    expect_near(Vector2{3, 4}.normalized(), {0.6f, 0.8f});
    struct Other {
        float x, y;
    };
    const Vector2 v{Other{1.5f, -2.0f}};
    EXPECT_EQ(v, Vector2(1.5f, -2.0f));
    const Other back = v.to<Other>();
    EXPECT_EQ(back.x, 1.5f);
    EXPECT_EQ(back.y, -2.0f);
}

TEST(Rect2, EdgesOverlapAndMerge) {
    const Rect2 r{0, 0, 10, 5};
    EXPECT_TRUE(r.contains({0, 0}));
    EXPECT_FALSE(r.contains({10, 0}));  // right edge outside
    EXPECT_FALSE(r.contains({0, 5}));   // bottom edge outside
    EXPECT_TRUE(r.contains({9.99f, 4.99f}));

    // Spans x 5 to min(10, 15) and y 2 to min(5, 12), hence 5 by 3.
    EXPECT_EQ(r.intersection({5, 2, 10, 10}), Rect2(5, 2, 5, 3));
    EXPECT_FALSE(r.intersects({10, 0, 5, 5}));  // touching is not overlapping
    EXPECT_EQ(r.intersection({10, 0, 5, 5}), Rect2());
    // The union runs from x -2 to 10 and y 0 to 13, so the size is 12 by 13.
    EXPECT_EQ(r.merge({-2, 3, 1, 10}), Rect2(-2, 0, 12, 13));
    EXPECT_EQ(r.expand({20, -1}), Rect2(0, -1, 20, 6));
}

TEST(Transform2D, ComposesChildFirstAndInverts) {
    const Transform2D parent = Transform2D::from_parts({100, 50}, std::numbers::pi_v<float> / 2, {2, 2});
    const Transform2D child = Transform2D::translation({10, 0});
    // The child's origin is 10 along the parent's rotated x axis (now +y), scaled by 2.
    expect_near((parent * child).xform({}), {100, 70});
    // Swapped order: the parent sends the origin to (100, 50), then the child adds an unrotated,
    // unscaled 10 in x.
    expect_near((child * parent).xform({}), {110, 50});

    // The negative y scale mirrors the plane, so rotation and scale must be split with the sign
    // kept on y, not turned into a different angle.
    const Transform2D t = Transform2D::from_parts({3, -7}, 0.7f, {1.5f, -0.5f});
    expect_near(t.affine_inverse().xform(t.xform({12, 34})), {12, 34});
    EXPECT_NEAR(t.get_rotation(), 0.7f, 1e-5f);
    expect_near(t.get_scale(), {1.5f, -0.5f});

    // A zero x axis makes the determinant 0, so no inverse exists and the default transform is
    // returned.
    const Transform2D flat{{0, 0}, {0, 1}, {5, 5}};
    EXPECT_EQ(flat.affine_inverse(), Transform2D());
}

}  // namespace
}  // namespace qel
