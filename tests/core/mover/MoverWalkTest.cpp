// Walking of the round body: steps, ledges, slopes, the arena's top edge and
// the ground tests that end a walk.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/PixelMover.h"
#include "core/mover/MoverArena.h"

namespace qel {
namespace {

using test::MoverArena;
using test::TICK_60;

constexpr int GROUND = 120;
constexpr int FEATURE_X = 200;

// Places a body on the flat part of the ground at x 120 and lets it settle.
void settle(PixelMover& m, PixelTerrain* t) {
    m.init(*t->world());
    m.set_position(120, GROUND - 16 - 4);
    ASSERT_GT(test::ticks_until_rest(m), 0);
}

// Holds "right" for a number of ticks, as a unit does in its MOVE phase.
void walk_right(PixelMover& m, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        if (m.on_ground || m.frozen) m.walk(1, 1);
        m.update(TICK_60);
    }
}

struct WalkCase {
    std::string name;
    std::function<int(int)> top;  // ground line by column
    bool passes;                  // walks past the feature
    int rise;                     // expected height change once past (pixels up)
    // ctest shows the case by its name, not as the struct's bytes.
    friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class MoverWalkCases : public ::testing::TestWithParam<WalkCase> {};

TEST_P(MoverWalkCases, WalksOrStops) {
    const WalkCase& c = GetParam();
    MoverArena arena(480, 260);
    arena.ground(0, 480, c.top);
    PixelTerrain* t = arena.build();
    PixelMover m;
    settle(m, t);
    const double y0 = m.pos_y;

    walk_right(m, 240);
    m.stop_walk();
    const int landed = test::ticks_until_rest(m);
    ASSERT_NE(landed, -1);
    EXPECT_EQ(m.vel_x, 0.0);
    EXPECT_EQ(m.vel_y, 0.0);
    if (c.passes) {
        EXPECT_GT(m.pos_x, FEATURE_X + 40) << c.name;
        EXPECT_NEAR(y0 - m.pos_y, c.rise, 1.5) << c.name;
    } else {
        EXPECT_LT(m.pos_x, FEATURE_X) << c.name;
        EXPECT_GT(m.pos_x, FEATURE_X - 40) << c.name;
    }
    // No walked position leaves the body's rim cells in the ground.
    EXPECT_FALSE(m._cells_hit(std::floor(m.pos_x), std::floor(m.pos_y), false)) << c.name;
}

int flat(int) { return GROUND; }

INSTANTIATE_TEST_SUITE_P(
    Terrain, MoverWalkCases,
    ::testing::Values(
        WalkCase{"step_1", [](int x) { return x < FEATURE_X ? GROUND : GROUND - 1; }, true, 1},
        WalkCase{"step_10", [](int x) { return x < FEATURE_X ? GROUND : GROUND - 10; }, true, 10},
        WalkCase{"step_12", [](int x) { return x < FEATURE_X ? GROUND : GROUND - 12; }, false, 0},
        WalkCase{"step_30", [](int x) { return x < FEATURE_X ? GROUND : GROUND - 30; }, false, 0},
        WalkCase{"ledge_10", [](int x) { return x < FEATURE_X ? GROUND : GROUND + 10; }, true, -10},
        WalkCase{"ledge_20", [](int x) { return x < FEATURE_X ? GROUND : GROUND + 20; }, true, -20},
        WalkCase{"slope_3",
                 [](int x) { return x < FEATURE_X ? GROUND : std::max(GROUND - 3 * (x - FEATURE_X), 20); },
                 false, 0},
        WalkCase{"flat", flat, true, 0}),
    [](const auto& info) { return info.param.name; });

// Slopes that the body climbs are checked along the way, not at a plateau.
TEST(MoverWalk, ClimbsSlopesOfOneAndTwo) {
    for (int grade : {1, 2}) {
        MoverArena arena(480, 260);
        arena.ground(0, 480, [grade](int x) { return x < FEATURE_X ? GROUND : GROUND - grade * (x - FEATURE_X); });
        PixelMover m;
        settle(m, arena.build());
        const double x0 = m.pos_x, y0 = m.pos_y;
        walk_right(m, 150);
        EXPECT_GT(m.pos_x - x0, 100) << grade;
        // Climbed along the slope: the height gained matches the slope under the feet.
        const double expected = grade * (m.pos_x - FEATURE_X);
        EXPECT_NEAR(y0 - m.pos_y, expected, 16.0 * grade) << grade;
        EXPECT_FALSE(m._cells_hit(std::floor(m.pos_x), std::floor(m.pos_y), false));
    }
}

// Walking off a high ledge is a small hop: one pixel forward and one up per step.
TEST(MoverWalk, WalksOffAHighLedgeWithAHop) {
    MoverArena arena(480, 260);
    arena.ground(0, 480, [](int x) { return x < FEATURE_X ? GROUND : GROUND + 20; });
    PixelMover m;
    settle(m, arena.build());
    const double y0 = m.pos_y;
    for (int i = 0; i < 200 && !m._is_jump; ++i) {
        m.walk(1, 1);
        m.update(TICK_60);
    }
    ASSERT_TRUE(m._is_jump);
    EXPECT_FALSE(m._walking);
    EXPECT_EQ(m.vel_x, 1.0);
    EXPECT_EQ(m.vel_y, -1.0);
    EXPECT_LT(m.pos_y - y0, 10.0);  // it first walked part of the way down
    m.stop_walk();
    ASSERT_GT(test::ticks_until_rest(m), 0);
    EXPECT_NEAR(m.pos_y - y0, 20.0, 1.5);
}

// The 5-pixel limit: a wall stops the walk with the body standing still.
TEST(MoverWalk, StopsStandingInFrontOfAWall) {
    MoverArena arena(480, 260);
    arena.floor_at(GROUND).fill(FEATURE_X, GROUND - 40, FEATURE_X + 20, GROUND);
    PixelMover m;
    settle(m, arena.build());
    walk_right(m, 200);
    EXPECT_TRUE(m.on_ground);
    EXPECT_TRUE(m._walking);
    EXPECT_EQ(m.vel_x, 0.0);
    EXPECT_EQ(m.vel_y, 0.0);
    const double x = m.pos_x;
    walk_right(m, 20);
    EXPECT_EQ(m.pos_x, x);
    m.stop_walk();
    EXPECT_GT(test::ticks_until_rest(m), 0);
}

// A walk step that would lift the top of the body above the arena is undone.
TEST(MoverWalk, TopEdgeUndoesTheStep) {
    MoverArena arena(300, 200);
    arena.ground(0, 300, [](int x) { return x < 100 ? 32 : 30; });
    PixelMover m;
    m.init(arena.build_world());
    m.set_position(80, 14);
    ASSERT_GT(test::ticks_until_rest(m), 0);
    walk_right(m, 60);
    EXPECT_TRUE(m.edge_hit);
    EXPECT_LT(m.pos_x, 100.0);
    EXPECT_GE(m.pos_y - m.radius, 0.0);
}

// A body standing on another unit: taking the ground away under it starts
// a fall that lands it on the unit again.
TEST(MoverWalk, CheckShouldFallOnAUnitLandsOnItAgain) {
    MoverArena arena(300, 300);
    arena.floor_at(250);
    PixelTerrain* t = arena.build();
    PixelMover below, above;
    below.init(*t->world());
    below.set_position(150, 250 - 20);
    ASSERT_GT(test::ticks_until_rest(below), 0);
    above.init(*t->world());
    above.set_position(150, below.pos_y - 40);
    ASSERT_GT(test::ticks_until_rest(above), 0);
    EXPECT_TRUE(above._rests_on_unit);
    EXPECT_LT(above.pos_y, below.pos_y - 30);

    above.check_should_fall();  // only terrain counts: it falls
    EXPECT_FALSE(above.frozen);
    EXPECT_TRUE(above._is_jump);
    ASSERT_GT(test::ticks_until_rest(above), 0);
    EXPECT_TRUE(above._rests_on_unit);

    // The unit below leaves: the rider falls to the floor.
    below.destroy();
    above.update(TICK_60);
    EXPECT_FALSE(above.frozen);
    ASSERT_GT(test::ticks_until_rest(above), 0);
    EXPECT_FALSE(above._rests_on_unit);
    EXPECT_GT(above.pos_y, 250 - 20);
}

// Ground dug away under a resting body: only check_should_fall notices.
TEST(MoverWalk, CheckShouldFallAfterTheGroundGoes) {
    MoverArena arena(300, 300);
    arena.floor_at(200);
    PixelTerrain* t = arena.build();
    PixelMover m;
    m.init(*t->world());
    m.set_position(150, 180);
    ASSERT_GT(test::ticks_until_rest(m), 0);
    m.check_should_fall();
    EXPECT_TRUE(m.frozen);
    t->destroy_circle(Vec2{150.0f, 205.0f}, 30.0);
    m.update(TICK_60);
    EXPECT_TRUE(m.frozen);  // a resting body does not notice by itself
    m.check_should_fall();
    EXPECT_FALSE(m.frozen);
    ASSERT_GT(test::ticks_until_rest(m), 0);
    EXPECT_GT(m.pos_y, 190.0);
}

// The water floor always carries the body and keeps it from falling.
TEST(MoverWalk, WaterFloorCarriesTheBody) {
    MoverArena arena(300, 300);
    PixelMover m;
    m.init(arena.build_world());
    m.water_floor_y = 150;
    m.set_position(150, 100);
    ASSERT_GT(test::ticks_until_rest(m), 0);
    // Cells count as solid only more than twice the radius below the line;
    // the unit code puts its feet back on the line every tick.
    EXPECT_LE(m.pos_y + m.radius, 150.0 + 2 * m.radius + 2);
    EXPECT_TRUE(m.on_ground);
    m.set_position(150, 150 - 17);  // feet one above the line
    m.frozen = true;
    m.check_should_fall();
    EXPECT_TRUE(m.frozen);
    m._check_ground();
    EXPECT_TRUE(m.on_ground);
}

}  // namespace
}  // namespace qel
