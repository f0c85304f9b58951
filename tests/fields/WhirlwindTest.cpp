/*
 * Checks the whirlwind pushes and the two hurricanes and the quake, stepping each behaviour by
 * hand on a motionless shot. The shot carries the owner and the blast state, while the behaviour
 * works on the units around it. Since no physics runs between ticks, the tests reset velocities
 * and ground flags themselves, and a push is recognised by the velocity it leaves behind.
 */
#include <gtest/gtest.h>

#include "core/PixelMover.h"
#include "fields/FieldEffects.h"
#include "fields/FieldsFixture.h"
#include "fields/HurricaneBehavior.h"
#include "fields/QuakeBehavior.h"
#include "fields/SpiritHurricaneBehavior.h"
#include "fields/Whirlwind.h"

namespace qel::test {
namespace {

// A null owner is allowed and leaves the shot's owner as still_shot made it.
Projectile* carrier(Arena& a, Player* owner, Point2 at) {
    Projectile* p = still_shot(a.combat(), at);
    if (owner) p->owner_player = UnitRef(owner);
    return p;
}

TEST(HurricaneSweeps, SeventeenSweepsAtAgesOneToTwoFortyOneThenTheBlast) {
    Arena a;
    Player& caster = a.seat(100, 300);
    Player& other = a.seat(300, 300);
    Projectile* p = carrier(a, &caster, Point2{100, 100});
    HurricaneBehavior beh;
    beh.setup(*p);
    std::vector<int64_t> swept;
    int64_t exploded_at = -1;
    for (int64_t age = 0; age <= 260 && exploded_at < 0; ++age) {
        // Clearing the velocity before each tick makes a nonzero vel_y mean a sweep at exactly
        // this age. The caster is not cleared, so a push on it at an earlier age would still be
        // visible after the loop.
        other.mover->vel_x = 0.0;
        other.mover->vel_y = 0.0;
        other.mover->on_ground = false;
        p->tick_count = age;
        beh.tick(*p, LastingField::TICK);
        if (other.mover->vel_y != 0.0) swept.push_back(age);
        if (p->has_exploded) exploded_at = age;
    }
    // The numbers fit one sweep every 15 ages: 1 + 16 * 15 = 241 is the seventeenth. The blast
    // follows 10 ages after it.
    ASSERT_EQ(swept.size(), 17u);
    EXPECT_EQ(swept.front(), 1);
    EXPECT_EQ(swept.back(), 241);
    EXPECT_EQ(exploded_at, 251);
    EXPECT_EQ(caster.mover->vel_y, 0.0);
}

TEST(HurricaneSweeps, TheColumnLiftsByEightAndAHalfOnTheGroundAndFourAndAHalfInTheAir) {
    struct Case {
        const char* name;
        double dx;
        int64_t age;
        bool grounded;
        double lift;  // 0: no push
    };
    // Up is negative y, so lift is compared with the negated velocity. At 256 px a grounded unit
    // stays put at age 1, while at age 106 an airborne one is lifted from 400 px.
    const Case cases[] = {
        {"grounded in the column", 10, 1, true, 8.5},
        {"airborne in the column", 10, 1, false, 4.5},
        {"exactly 64 px to the side uses the column form", 64, 1, false, 4.5},
        {"grounded 256 px away", 256, 1, true, 0},
        {"airborne far away after age 100", 400, 106, false, 4.5},
    };
    for (const Case& c : cases) {
        Arena a;
        Player& w = a.seat(400, 300);
        ASSERT_NE(w.mover, nullptr);
        w.mover->on_ground = c.grounded;
        const Point2 centre{w.position.x + c.dx, static_cast<double>(w.position.y)};
        const bool pushed = Whirlwind::push_unit(a.combat(), UnitRef(&w), centre, c.age, false);
        EXPECT_EQ(pushed, c.lift > 0) << c.name;
        // An unpushed unit gives -0.0 here, which compares equal to 0.
        EXPECT_DOUBLE_EQ(-w.mover->vel_y, c.lift) << c.name;
        if (pushed) {
            EXPECT_FALSE(w.mover->on_ground) << c.name;
            EXPECT_TRUE(w.is_jumping) << c.name;
        }
    }
}

TEST(HurricaneSweeps, ShotsAreBlownOutwardAndDownOutsideFourPixels) {
    // Both ends are exclusive: 4.0 and 512.0 are left alone.
    for (const auto& [d, pushed] :
         {std::pair{4.0, false}, std::pair{4.5, true}, std::pair{511.0, true}, std::pair{512.0, false}}) {
        Arena a(nullptr);
        Projectile* p = still_shot(a.combat(), Point2{100.0 + d, 100});
        Whirlwind::push_shot(*p, Point2{100, 100});
        if (!pushed) {
            EXPECT_EQ(p->vel_x, 0.0) << d;
            continue;
        }
        // The force is a flat 128 up to 128 px and 8192 / d beyond. At 4.5 px the shot gains 8
        // sideways and 4 down; at 511 px about 1.002 and 0.501.
        const double f = d > 128 ? 8192.0 / d : 128.0;
        EXPECT_DOUBLE_EQ(p->vel_x, f / 16.0) << d;
        EXPECT_DOUBLE_EQ(p->vel_y, f / 32.0) << d;
    }
}

TEST(SpiritHurricane, AMinionCasterIsConsumedAndTheCentreStays) {
    Arena a;
    a.seat(100, 300);
    Creature* imp = minion_of(a, 0, Vec2{300, 280});
    Projectile* p = still_shot(a.combat(), Point2{10, 10});
    p->owner_player = UnitRef(imp);
    // The position is read before the tick, because the tick consumes the minion and the reference
    // has nothing left to point at. The shot starts elsewhere, at 10, 10, so its move to this spot
    // is visible.
    const Point2 stood = UnitRef(imp).position();
    SpiritHurricaneBehavior beh;
    beh.tick(*p, LastingField::TICK);
    EXPECT_EQ(beh._centre, stood);
    EXPECT_EQ(p->position, stood);
    EXPECT_TRUE(a.combat().creatures().empty());
}

TEST(Quake, ThirtyFourTowerDamageSeventeenPopsAndNoBlast) {
    Arena a;
    Player& towered = a.seat(100, 300);
    Player& walker = a.seat(400, 300);
    towered.is_in_tower = true;
    const int start = towered.hp;
    std::vector<Point2> puffs;
    // The sink is shared state and captures the local list by reference. It must be cleared before
    // the list goes out of scope, or a later puff would write to a dead vector.
    FieldEffects::set_puff_sink([&](Combat&, FieldEffects::Puff, Point2 at, Point2) { puffs.push_back(at); });
    Projectile* p = carrier(a, &walker, Point2{0, 0});
    QuakeBehavior beh;
    beh.setup(*p);
    EXPECT_FALSE(p->monitoring);
    int pops = 0;
    double right = 0;
    for (int i = 0; i < 260 && !p->has_exploded; ++i) {
        // A pop needs a unit on the ground and takes it off, so the walker is put back before each
        // tick. Zeroing vel_x keeps one pop's sideways push out of the next sum.
        walker.mover->on_ground = true;
        walker.mover->vel_x = 0.0;
        beh.tick(*p, LastingField::TICK);
        if (walker.mover->vel_y == -1.0 && !walker.mover->on_ground) {
            ++pops;
            right += walker.mover->vel_x;
            walker.mover->vel_y = 0.0;
        }
    }
    FieldEffects::set_puff_sink(nullptr);
    // Damage and pops agree at two points a pop: 17 * 2 = 34.
    EXPECT_EQ(start - towered.hp, 34);
    EXPECT_EQ(pops, 17);
    EXPECT_EQ(puffs.size(), 17u);
    EXPECT_EQ(beh._age, 251);
    EXPECT_TRUE(p->has_exploded);
    EXPECT_TRUE(p->due_free());
    EXPECT_EQ(beh.shake, (Point2{0, 0}));
    // A sideways push of at most 6 for each of 17 pops bounds the sum at 102; pushes to the left
    // lower it.
    EXPECT_TRUE(right == 6.0 * 17 || right < 6.0 * 17);
}

TEST(Quake, AUnitInTheAirIsNotPoppedAgain) {
    Arena a;
    Player& w = a.seat(400, 300);
    Projectile* p = carrier(a, &w, Point2{0, 0});
    QuakeBehavior beh;
    w.mover->on_ground = false;
    w.mover->vel_x = 1.5;
    beh.tick(*p, LastingField::TICK);
    EXPECT_EQ(w.mover->vel_x, 1.5);
    // The shake starts on the first tick even when nobody is popped.
    EXPECT_EQ(beh.shake, (Point2{-2, 2}));
}

}  // namespace
}  // namespace qel::test
