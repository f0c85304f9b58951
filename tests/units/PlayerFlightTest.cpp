#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "units/UnitFixture.h"

namespace qel {

using test::Sample;

namespace {

struct Flier {
    Flier() : m(test::flat_arena(800, 400, 380), 5), p(m.add_player(Vec2{400.0f, 380.0f})) {
        m.give_control(0);
        test::settle(m);
        p.start_flight();
    }
    // Ticks until the body is nearly still and the rearm time has passed.
    void wait_rearm() {
        for (int i = 0; i < 600; ++i) {
            if (p._flight_rearm <= 0.0 && std::fabs(p.mover->vel_x) < 0.5 && std::fabs(p.mover->vel_y) < 0.5) return;
            m.tick(test::idle());
        }
    }
    HeadlessMatch m;
    Player& p;
};

}  // namespace

TEST(PlayerFlight, StartLiftsOffOnceOnly) {
    Flier f;
    EXPECT_TRUE(f.p.flight_active);
    EXPECT_TRUE(f.p.mover->flight_mode);
    EXPECT_EQ(f.p.mover->vel_y, -2.875);
    f.p.mover->vel_y = -1.0;
    f.p.start_flight();
    EXPECT_EQ(f.p.mover->vel_y, -1.0);
}

TEST(PlayerFlight, TurningThrustThenFullThrust) {
    Flier f;
    f.wait_rearm();
    const double vx = f.p.mover->vel_x;
    f.m.tick(Sample().hold("move_left"));
    EXPECT_FALSE(f.p.facing_right);
    EXPECT_EQ(f.p._flight_rearm, Player::FLIGHT_REARM_MIN_TIME);
    // The 2 px push, already decayed by the steps of this tick.
    EXPECT_LT(f.p.mover->vel_x, vx - 1.0);
    EXPECT_GT(f.p.mover->vel_x, vx - 2.01);
    // Held: no second thrust until the body is nearly still and 0.4 s passed.
    f.m.tick(Sample().hold("move_left"));
    EXPECT_LT(f.p._flight_rearm, Player::FLIGHT_REARM_MIN_TIME);
    f.wait_rearm();
    const double before = f.p.mover->vel_x;
    f.m.tick(Sample().hold("move_left"));
    EXPECT_LT(f.p.mover->vel_x, before - 4.0);
}

TEST(PlayerFlight, FirstHeldActionWinsAndTurnWaitsForStillness) {
    Flier f;
    f.wait_rearm();
    f.p.facing_right = true;
    const double vy = f.p.mover->vel_y;
    f.m.tick(Sample().hold("move_left").hold("high_jump"));
    EXPECT_NEAR(f.p.mover->vel_y, vy, 0.5);
    EXPECT_FALSE(f.p.facing_right);
    // Drifting: turn_around does nothing.
    f.m.tick(Sample().press("turn_around"));
    EXPECT_FALSE(f.p.facing_right);
}

TEST(PlayerFlight, ThrustsExactly) {
    Flier f;
    // A still body with its rearm spent, and no 50 Hz step in the next tick,
    // so the velocity after the tick is the thrust alone.
    auto still = [&f](bool right) {
        f.p.mover->vel_x = 0.0;
        f.p.mover->vel_y = 0.0;
        f.p._flight_rearm = 0.0;
        f.p.facing_right = right;
        f.p.mover->_tick_accumulator = -1.0;
    };
    struct Case {
        const char* hold;
        bool facing_right;
        double vx, vy;
        bool ends_right;
    } cases[] = {
        {"move_left", true, -2.0, 0.0, false}, {"move_left", false, -6.0, 0.0, false},
        {"move_right", false, 2.0, 0.0, true}, {"move_right", true, 6.0, 0.0, true},
        {"high_jump", true, 2.0, -6.0, true},  {"long_jump", false, -2.0, 6.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        still(c.facing_right);
        f.m.tick(Sample().hold(c.hold));
        EXPECT_EQ(f.p.mover->vel_x, c.vx);
        EXPECT_EQ(f.p.mover->vel_y, c.vy);
        EXPECT_EQ(f.p.facing_right, c.ends_right);
        EXPECT_EQ(f.p._flight_rearm, Player::FLIGHT_REARM_MIN_TIME);
    }
    // Not yet rearmed: a held key does nothing.
    still(true);
    f.p._flight_rearm = 0.1;
    f.m.tick(Sample().hold("move_right"));
    EXPECT_EQ(f.p.mover->vel_x, 0.0);
    // Still moving at 0.5: no thrust either.
    still(true);
    f.p.mover->vel_y = 0.5;
    f.m.tick(Sample().hold("move_right"));
    EXPECT_EQ(f.p.mover->vel_x, 0.0);
}

TEST(PlayerFlight, EndFlightRestoresGravity) {
    Flier f;
    f.p.end_flight();
    EXPECT_FALSE(f.p.flight_active);
    EXPECT_FALSE(f.p.mover->flight_mode);
    test::settle(f.m);
    EXPECT_TRUE(f.p.mover->on_ground);
}

TEST(PlayerFlight, TransformVisualStoresItsValues) {
    Player p("Player", NullLookPorts::player_look());
    p.set_transform_visual("", 4, 8.0, Vec2{});
    EXPECT_FALSE(p.transform_visual.has_value());
    p.set_transform_visual("Spells/x.png", 0, 8.0, Vec2{});
    EXPECT_FALSE(p.transform_visual.has_value());
    p.set_transform_visual("Spells/x.png", 6, 12.0, Vec2{1, -2});
    ASSERT_TRUE(p.transform_visual.has_value());
    EXPECT_EQ(p.transform_visual->frames, 6);
    EXPECT_EQ(p.transform_visual->fps, 12.0);
    EXPECT_EQ(p.transform_visual->offset, (Vec2{1, -2}));
}

}  // namespace qel
