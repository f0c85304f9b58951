/*
 * Checks the numbers behind the aim pointer without a renderer. Plain AimBody values go into
 * AimMeter's functions, and the drawing ones write circles to a CanvasCommandList that the tests
 * read back in order. Distance, size and origin are tested by themselves first, since the
 * positions of the drawn dots rest on them.
 */
#include <gtest/gtest.h>

#include "platform/gfx/CanvasCommandList.h"
#include "units/AimMeter.h"

namespace qel {

namespace {
AimBody wendrel(double size, Vec2 at = {100.0f, 100.0f}) {
    AimBody b;
    b.position = at;
    b.character_size = size;
    return b;
}
}  // namespace

TEST(AimMeter, LaunchDistanceByClearanceAndRim) {
    struct Case {
        double size;
        int spell;
        double expected;
    } cases[] = {{32, -1, 10}, {32, 27, 18}, {32, 10, 30}, {64, 10, 46}, {32, 43, 18}, {64, 204, 46}};
    for (const Case& c : cases) EXPECT_EQ(AimMeter::launch_distance(wendrel(c.size), c.spell), c.expected) << c.spell;
}

TEST(AimMeter, SizeAndOriginFollowTheTowerSilhouette) {
    AimBody b = wendrel(32);
    EXPECT_EQ(AimMeter::unit_size(b), 32.0);
    EXPECT_EQ(AimMeter::origin(b), (Vec2{100.0f, 100.0f}));
    // A tower size takes over from the character size, which still places the feet: 100 + 32 / 2 =
    // 116, then 116 - 96 / 2 = 68.
    b.tower_size = 96;
    EXPECT_EQ(AimMeter::unit_size(b), 96.0);
    // Feet at 116, raised by half the silhouette.
    EXPECT_EQ(AimMeter::origin(b), (Vec2{100.0f, 68.0f}));
    AimBody none;
    // With no size set at all, 32 is the fallback.
    EXPECT_EQ(AimMeter::unit_size(none), 32.0);
    AimBody minion;
    minion.creature_size = 48;
    EXPECT_EQ(AimMeter::unit_size(minion), 48.0);
}

TEST(AimMeter, ColourRamp) {
    // The samples sit at the ends of three stretches: red reaches 24 * 10 = 240, green 49 * 5 =
    // 245 at 74, and blue 24 * 10 = 240 at 99.
    EXPECT_EQ(AimMeter::colour(0), (Color{0, 0, 0}));
    EXPECT_EQ(AimMeter::colour(24), (Color{240.0f / 255.0f, 0, 0}));
    EXPECT_EQ(AimMeter::colour(25), (Color{1, 0, 0}));
    EXPECT_EQ(AimMeter::colour(74), (Color{1, 245.0f / 255.0f, 0}));
    EXPECT_EQ(AimMeter::colour(99), (Color{1, 1, 240.0f / 255.0f}));
}

TEST(AimMeter, ChargeMeterDrawsTheTrailThenTheCharge) {
    CanvasCommandList c;
    AimMeter::draw_charge(c, wendrel(32), Vec2{300.0f, 100.0f}, 40);
    const auto dots = c.of_kind<canvas::Circle>();
    // 100 trail dots come first, then one for each of the 40 charge steps, so index 100 + 30 is a
    // charge dot. The trail starts 16 from the origin and moves 1 pixel a dot, 116 to 215.
    ASSERT_EQ(dots.size(), 140u);
    EXPECT_EQ(dots[0]->center, (Vector2{116.0f, 100.0f}));
    EXPECT_EQ(dots[99]->center, (Vector2{215.0f, 100.0f}));
    EXPECT_FLOAT_EQ(dots[99]->radius, 1600.0f / 101.0f);
    EXPECT_FLOAT_EQ(dots[100 + 30]->color.a, 1.0f);
    c.clear();
    AimMeter::draw_charge(c, wendrel(32), Vec2{300.0f, 100.0f}, 100);
    // A full charge leaves 100 commands, not 200.
    EXPECT_EQ(c.size(), 100u);
    c.clear();
    // Aim point on the origin: straight up.
    AimMeter::draw_charge(c, wendrel(32), Vec2{100.0f, 100.0f}, 0);
    EXPECT_EQ(c.of_kind<canvas::Circle>()[0]->center, (Vector2{100.0f, 84.0f}));
}

TEST(AimMeter, SmallPointerTruncatesLikeTheClassicRule) {
    CanvasCommandList c;
    AimMeter::draw_small(c, wendrel(32, {100.7f, 100.2f}), Vec2{100.9f, 100.9f}, false);
    auto dots = c.of_kind<canvas::Circle>();
    ASSERT_EQ(dots.size(), 100u);
    // Both points truncate to (100, 100), so the direction is zero and the pointer goes straight
    // up. Without truncation the offset (0.2, 0.7) would point it down and to the right.
    EXPECT_EQ(dots[0]->center, (Vector2{100.0f, 84.0f}));
    EXPECT_EQ(dots[99]->center, (Vector2{100.0f, 60.0f}));
    c.clear();
    // Far: signs only, not normalised: the diagonal runs k along both axes.
    AimMeter::draw_small(c, wendrel(32), Vec2{500.0f, 20.0f}, true);
    dots = c.of_kind<canvas::Circle>();
    // The offset (400, -80) is cut to the signs (1, -1), which puts the first dot 16 away on each
    // axis.
    EXPECT_EQ(dots[0]->center, (Vector2{116.0f, 84.0f}));
    c.clear();
    AimMeter::draw_small(c, wendrel(32), Vec2{140.0f, 130.0f}, false);
    // (40, 30): n = 50, k = 16: (12, 9).
    EXPECT_EQ(c.of_kind<canvas::Circle>()[0]->center, (Vector2{112.0f, 109.0f}));
}

}  // namespace qel
