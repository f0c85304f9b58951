// The airborne path of the round body: coming to rest, landings, bounces off
// ceilings, flight decay and clamps, the flight escape, resting on units.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/PixelMover.h"
#include "core/mover/MoverArena.h"

namespace qel {
namespace {

using test::MoverArena;
using test::TICK_60;

// Standing unfrozen on flat ground: the first step does not move, the next
// ones fall 4/16, 8/16, 12/16 px until a new cell row meets the ground, and
// that step lands the body a fraction lower than it stood and freezes it.
TEST(MoverAirborne, StandingBodyComesToRestAFractionLower) {
    MoverArena arena(200, 200);
    arena.floor_at(100);
    PixelMover m;
    m.init(arena.build_world());
    // Centre 85: the body's cells end at row 99 and the ground test, laid one
    // pixel lower, meets row 100. One more pixel down is a new cell row.
    m.set_position(100, 85);
    m._check_ground();
    ASSERT_TRUE(m.on_ground);
    std::vector<double> ys = {m.pos_y};
    while (!m.frozen && ys.size() < 12) {
        m._do_tick();
        ys.push_back(m.pos_y);
    }
    ASSERT_TRUE(m.frozen);
    ASSERT_GE(ys.size(), 4u);
    EXPECT_EQ(ys[1], ys[0]);
    for (size_t k = 2; k + 1 < ys.size(); ++k) EXPECT_DOUBLE_EQ(ys[k] - ys[k - 1], 0.25 * static_cast<double>(k - 1));
    EXPECT_GE(ys.back(), ys[ys.size() - 2]);
    EXPECT_LT(ys.back() - ys[0], 2.0);
    EXPECT_TRUE(m.ran_airborne);
    EXPECT_EQ(m.vel_y, 0.0);
    EXPECT_FALSE(m._is_jump);
}

TEST(MoverAirborne, FastFallStopsOnTheGroundWithoutBounce) {
    MoverArena arena(200, 400);
    arena.floor_at(300);
    PixelMover m;
    m.init(arena.build_world());
    m.set_position(100, 40);
    m.vel_y = 20;
    m._is_jump = true;
    double lowest = 0;
    for (int i = 0; i < 40 && !m.frozen; ++i) {
        m._do_tick();
        EXPECT_GE(m.vel_y, 0.0);  // never goes back up
        lowest = std::max(lowest, m.pos_y);
    }
    ASSERT_TRUE(m.frozen);
    // Held at half resolution, the feet line may lie up to two pixels into
    // the top cell row of the ground.
    EXPECT_LE(m.pos_y + 16, 302.0);
    EXPECT_GT(m.pos_y + 16, 298.0);
}

// Dark outline art is hollow: drawn, but no body meets it.
TEST(MoverAirborne, FallsThroughHollowArtOntoLand) {
    MoverArena arena(200, 300);
    arena.floor_at(250);
    arena.image->fill_rect({0, 100, 200, 10}, Color8{0, 0, 0, 255});
    PixelTerrain* t = arena.build();
    ASSERT_FALSE(t->is_solid(50, 104));
    ASSERT_TRUE(t->is_drawn(50, 104));
    PixelMover m;
    m.init(*t->world());
    m.set_position(100, 60);
    ASSERT_GT(test::ticks_until_rest(m), 0);
    EXPECT_NEAR(m.pos_y + 16, 250.0, 2.0);
}

// A jump from flat ground: 65 steps up and back down to the start height,
// 2 px a step sideways, then the landing search stops it on the ground.
TEST(MoverAirborne, JumpLandsWhereTheArcReturns) {
    MoverArena arena(600, 300);
    arena.floor_at(200);
    PixelMover m;
    m.init(arena.build_world());
    m.set_position(100, 180);
    ASSERT_GT(test::ticks_until_rest(m), 0);
    const double x0 = m.pos_x, y0 = m.pos_y;
    m.jump(2, 8);
    double top = y0;
    int steps = 0;
    while (!m.frozen && steps < 200) {
        m._do_tick();
        top = std::min(top, m.pos_y);
        ++steps;
    }
    ASSERT_TRUE(m.frozen);
    EXPECT_EQ(steps, 66);
    // Peak after 32 steps of -8 + 0.25 k: 8 * 32 - 0.25 * 32 * 31 / 2 = 132 px.
    EXPECT_DOUBLE_EQ(y0 - top, 132.0);
    EXPECT_GE(m.pos_x, x0 + 130);
    EXPECT_LT(m.pos_x, x0 + 132);
    EXPECT_GE(m.pos_y, y0);
    EXPECT_LT(m.pos_y, y0 + 2);
    EXPECT_FALSE(m._is_jump);
}

struct CeilingCase {
    double rise;     // upward speed before the step, px per step
    double returns;  // vertical speed after the contact step
    // ctest shows the case by its speeds, not as the struct's bytes.
    friend void PrintTo(const CeilingCase& c, std::ostream* os) {
        *os << "rise_" << c.rise << "_returns_" << c.returns;
    }
};

class MoverCeiling : public ::testing::TestWithParam<CeilingCase> {};

// Rising into a flat ceiling: the speed along the contact is reversed and
// quartered; under 1 px per step what is left stops the body.
TEST_P(MoverCeiling, BouncesOffAFlatCeiling) {
    const CeilingCase c = GetParam();
    MoverArena arena(200, 300);
    arena.fill(0, 0, 200, 50).floor_at(280);
    PixelMover m;
    m.init(arena.build_world());
    m.set_position(100, 50 + 16 + 2);  // top two pixels under the ceiling
    m.vel_y = -c.rise;
    m._is_jump = true;
    m._do_tick();
    EXPECT_EQ(m.vel_x, 0.0);
    EXPECT_DOUBLE_EQ(m.vel_y, c.returns);
    EXPECT_FALSE(m.frozen);
    EXPECT_DOUBLE_EQ(m.pos_y, 68.0);  // back at the start of the step
    ASSERT_GT(test::ticks_until_rest(m), 0);
    EXPECT_GT(m.pos_y, 250.0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MoverCeiling,
                         ::testing::Values(CeilingCase{7.75, 1.875},  // -7.5 after gravity
                                           CeilingCase{3.5, 0.0}));

// A body whose top is above the arena meets the ground: the controller is
// told, with the velocity the body came in with.
TEST(MoverAirborne, CeilingContactAboveTheArena) {
    MoverArena arena(200, 300);
    arena.floor_at(28);
    PixelMover m;
    m.init(arena.build_world());
    m.set_position(100, 10);  // top of the body at y = -6
    m.vel_x = 1;
    m.vel_y = 5;
    m._is_jump = true;
    m._do_tick();
    EXPECT_TRUE(m.ceiling_contact);
    EXPECT_FLOAT_EQ(m.contact_vel.x, 1.0f);
    EXPECT_FLOAT_EQ(m.contact_vel.y, 5.25f);

    MoverArena deeper(200, 300);
    deeper.floor_at(60);
    PixelMover low;  // the same contact inside the arena raises nothing
    low.init(deeper.build_world());
    low.set_position(50, 40);
    low.vel_y = 5;
    low._do_tick();
    EXPECT_FALSE(low.ceiling_contact);
}

// Moving down and sideways into a wall: the body stops at the last free point
// of the move, loses all its velocity, and falls straight down from rest
// beside the wall without sliding along it.
TEST(MoverAirborne, DownAndSidewaysIntoAWallStopsAndDropsStraight) {
    MoverArena arena(300, 400);
    arena.fill(200, 0, 300, 400).floor_at(350);
    PixelMover m;
    m.init(arena.build_world());
    m.set_position(176, 100);
    m.vel_x = 6;
    m.vel_y = 1;
    m._is_jump = true;
    int steps = 0;
    while (m.vel_x != 0.0 && steps < 20) {
        m._do_tick();
        ++steps;
    }
    ASSERT_LT(steps, 20);
    EXPECT_EQ(m.vel_y, 0.0);
    EXPECT_FALSE(m.frozen);
    EXPECT_TRUE(m._is_jump);
    EXPECT_FALSE(m._cells_hit(std::floor(m.pos_x), std::floor(m.pos_y), false));
    EXPECT_GT(m.pos_x + 16, 196.0);  // right next to the wall
    const double x = m.pos_x;
    while (!m.frozen && steps < 400) {
        m._do_tick();
        ++steps;
        ASSERT_EQ(m.pos_x, x) << steps;
    }
    ASSERT_TRUE(m.frozen);
    EXPECT_NEAR(m.pos_y + 16, 350.0, 2.0);
}

TEST(MoverAirborne, SixthContactStepEndsTheMotion) {
    // A narrow shaft: a fast body keeps meeting its walls while rising.
    MoverArena arena(200, 400);
    arena.fill(0, 0, 200, 100);
    PixelMover m;
    m.init(arena.build_world());
    m.set_position(100, 100 + 16 + 1);
    int contacts = 0;
    for (int i = 0; i < 6; ++i) {
        m.vel_y = -40;  // something keeps throwing it up
        m._is_jump = true;
        m._do_tick();
        ++contacts;
        if (i < 5) {
            EXPECT_EQ(m._bounce_count, contacts) << i;
        }
    }
    EXPECT_EQ(m._bounce_count, 0);
    EXPECT_EQ(m.vel_x, 0.0);
    EXPECT_EQ(m.vel_y, 0.0);
}

TEST(MoverAirborne, FlightDecayInSixteenths) {
    struct Case {
        double v, after;
    };
    const Case cases[] = {{2.0 / 16, 0.0}, {-2.0 / 16, -1.0 / 16}, {17.0 / 16, 14.0 / 16},
                          {-17.0 / 16, -15.0 / 16}, {0.0, 0.0}};
    for (const Case& c : cases) {
        MoverArena arena(400, 400);
        PixelMover m;
        m.init(arena.build_world());
        m.flight_mode = true;
        m.set_position(200, 200);
        m.vel_x = c.v;
        m.vel_y = c.v;
        m._do_tick();
        EXPECT_DOUBLE_EQ(m.vel_x, c.after) << c.v;
        EXPECT_DOUBLE_EQ(m.vel_y, c.after) << c.v;
        EXPECT_FALSE(m.frozen);
    }
}

TEST(MoverAirborne, FlightIsClampedToTheArena) {
    MoverArena arena(400, 400);
    PixelTerrain* t = arena.build();
    struct Case {
        double x, y, vx, vy, want_x, want_y;
    };
    const Case cases[] = {
        {30, 200, -30, 0, 16, 200},   // left edge: x >= r
        {370, 200, 30, 0, 384, 200},  // right edge: x <= w - r
        {200, 30, 0, -40, 200, 16},   // top: top of the body at y >= 0
    };
    for (const Case& c : cases) {
        PixelMover m;
        m.init(*t->world());
        m.flight_mode = true;
        m.set_position(c.x, c.y);
        m.vel_x = c.vx;
        m.vel_y = c.vy;
        m.edge_hit = false;
        m._do_tick();
        EXPECT_TRUE(m.edge_hit);
        EXPECT_DOUBLE_EQ(m.pos_x, c.want_x);
        EXPECT_DOUBLE_EQ(m.pos_y, c.want_y);
        // Flight never rests.
        for (int i = 0; i < 100; ++i) m.update(TICK_60);
        EXPECT_FALSE(m.frozen);
    }
}

TEST(MoverAirborne, FlightBouncesOrStopsAgainstWalls) {
    MoverArena arena(400, 400);
    arena.fill(250, 0, 400, 400);
    PixelMover m;
    m.init(arena.build_world());
    m.flight_mode = true;
    m.set_position(230, 200);
    m.vel_x = 12;  // faster than 8 px along the contact: bounces back
    m._do_tick();
    EXPECT_LT(m.vel_x, 0.0);
    EXPECT_DOUBLE_EQ(m.pos_x, 230.0);

    m.set_position(235, 200);
    m.vel_x = 1.5;  // slow and level: stops dead
    m.vel_y = 0;
    m._do_tick();
    EXPECT_EQ(m.vel_x, 0.0);
    EXPECT_EQ(m.vel_y, 0.0);
    EXPECT_FALSE(m.frozen);
}

TEST(MoverAirborne, FlightEscapesThroughRock) {
    MoverArena arena(400, 400);
    arena.fill(100, 100, 300, 300);
    PixelMover m;
    m.init(arena.build_world());
    m.flight_mode = true;
    m.set_position(200, 200);
    m.vel_x = 3;
    m.vel_y = -2;
    m._do_tick();
    EXPECT_DOUBLE_EQ(m.pos_x, 203.0);
    EXPECT_DOUBLE_EQ(m.pos_y, 198.0);
    EXPECT_DOUBLE_EQ(m.vel_x, 44.0 / 16);  // (48 * 15) >> 4 = 45, one sixteenth toward zero
    EXPECT_DOUBLE_EQ(m.vel_y, -29.0 / 16);
    EXPECT_FALSE(m.ran_airborne);
}

TEST(MoverAirborne, RestsOnAnotherUnitAndFallsWhenItLeaves) {
    MoverArena arena(300, 400);
    arena.floor_at(350);
    PixelTerrain* t = arena.build();
    PixelMover base, top;
    base.init(*t->world());
    base.set_position(150, 330);
    ASSERT_GT(test::ticks_until_rest(base), 0);
    top.init(*t->world());
    top.set_position(150, 200);
    ASSERT_GT(test::ticks_until_rest(top), 0);
    EXPECT_TRUE(top._rests_on_unit);
    EXPECT_NEAR(top.pos_y, base.pos_y - 32, 3.0);

    base.set_position(250, base.pos_y);  // walks away
    top.update(TICK_60);
    EXPECT_FALSE(top.frozen);
    ASSERT_GT(test::ticks_until_rest(top), 0);
    EXPECT_NEAR(top.pos_y, base.pos_y, 2.0);
}

// Only newly covered cells stop a body: two bodies that overlap (after a
// summon) move apart freely.
TEST(MoverAirborne, OverlappingBodiesSeparateFreely) {
    MoverArena arena(300, 400);
    arena.floor_at(350);
    PixelTerrain* t = arena.build();
    PixelMover a, b;
    a.init(*t->world());
    b.init(*t->world());
    a.set_position(150, 200);
    b.set_position(160, 200);  // overlapping, as after a summon
    a.flight_mode = b.flight_mode = true;
    a.vel_x = -2;
    b.vel_x = 2;
    for (int i = 0; i < 10; ++i) {
        a._do_tick();
        b._do_tick();
    }
    EXPECT_LT(a.pos_x, 140.0);
    EXPECT_GT(b.pos_x, 170.0);
}

}  // namespace
}  // namespace qel
