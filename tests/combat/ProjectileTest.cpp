/*
 * Steps single shots by hand and checks their launch speed, clock, blast, contacts and the ways
 * they end. A shot is made by the arena's combat, given its spell, direction and power by
 * setup_with_spell, and then moved by tick, the fixed step, or by frame_step, which turns display
 * frames into ticks. Either way of ending sets has_exploded, so the tests listen to the exploded
 * signal to tell a burst from a silent removal. The Silhouette tests cover the pixel shapes and
 * their turned copies.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "combat/ProjectileBehavior.h"
#include "combat/Silhouette.h"
#include "core/BehaviorRegistry.h"
#include "combat/CombatFixture.h"

namespace qel::test {
namespace {

struct SpeedCase {
    double power;
    double speed;
};

TEST(ProjectileLaunch, ChargedPowersGiveTheBarSpeeds) {
    Spell ball;
    // Powers below 200 are raised to it and those above 1200 gain nothing. In between the curve is
    // not one straight line: going from 200 to 700 adds 13.5, going from 700 to 1200 only 6.5.
    for (const SpeedCase c : {SpeedCase{200, 2.5}, {100, 2.5}, {700, 16.0}, {1200, 22.5}, {5000, 22.5}})
        EXPECT_EQ(Projectile::launch_speed(ball, c.power), c.speed) << c.power;
    Spell bolt;
    bolt.spell_category = SpellCategory::BOLT;
    // The category changes the rule: a bolt at 500 flies at 10.0.
    EXPECT_EQ(Projectile::launch_speed(bolt, 500), 10.0);
}

TEST(ProjectileFrame, SixtiethFramesRunFiftyTicksASecond) {
    Arena a(nullptr);
    Projectile* p = a.combat()._make_projectile(Point2{100, 100});
    p->setup_with_spell(blast_spell(), Point2{1, 0}, 200, nullptr, {});
    std::vector<int64_t> per;
    for (int i = 0; i < 6; ++i) {
        const int64_t before = p->tick_count;
        p->frame_step();
        per.push_back(p->tick_count - before);
    }
    // A frame brings 1/60 s and a tick takes 1/50 s. The first frame is too short for a tick; the
    // second has 0.0333 s, runs one and keeps 0.0133. The leftover shrinks by 0.0033 a frame,
    // until the sixth has just 0.02 on paper and runs none.
    EXPECT_EQ(per, (std::vector<int64_t>{0, 1, 1, 1, 1, 0}));
    for (int i = 6; i < 60; ++i) p->frame_step();
    // The same shortfall at the last frame makes it 49 ticks in the first second where 50 would be
    // expected.
    EXPECT_EQ(p->tick_count, 49);
}

TEST(ProjectileTick, OwnerGraceEndsInTheTwentyFifthTick) {
    Arena a(nullptr);
    Projectile* p = a.combat()._make_projectile(Point2{100, 100});
    p->setup_with_spell(blast_spell(), Point2{1, 0}, 200, nullptr, {});
    // At 0.02 s a tick, 25 ticks are half a second. The timer has to stop at exactly 0.0, not slip
    // below it.
    for (int i = 0; i < 24; ++i) p->tick();
    EXPECT_GT(p->owner_grace_timer, 0.0);
    p->tick();
    EXPECT_EQ(p->owner_grace_timer, 0.0);
}

TEST(ProjectileTick, TimedFusesEndInTicks150And251) {
    // Three seconds are 150 ticks of 0.02 s. Five would be 250 but take one more, so the tick
    // count cannot be had by plain division.
    for (const auto& [fuse, tick] : {std::pair{3.0, 150}, std::pair{5.0, 251}}) {
        Arena a(nullptr);
        auto s = blast_spell();
        s->fuse_time = fuse;
        Projectile* p = a.combat()._make_projectile(Point2{100, 100});
        p->setup_with_spell(s, Point2{0, 0}, 200, nullptr, {});
        int n = 0;
        while (!p->has_exploded && n < 400) {
            // Putting the shot back and stopping its fall each time leaves the fuse as the only
            // thing that can end it. The limit of 400 keeps a fuse that does not fire from looping
            // for ever.
            p->position = Point2{100, 100};
            p->vel_y = 0.0;
            p->tick();
            ++n;
        }
        EXPECT_EQ(n, tick) << fuse;
    }
}

TEST(ProjectileExplode, KillsWidenAScalingBlast) {
    Arena a(nullptr);
    auto s = blast_spell(50, 45.0);
    s->spell_power_scaling = true;
    s->blast_offset_y = 20.0;
    Projectile* p = a.combat()._make_projectile(Point2{100, 100});
    p->setup_with_spell(s, Point2{1, 0}, 200, nullptr, {});
    p->caster_kill_count = 40;
    double radius = 0.0;
    Point2 at;
    // Connected before the call, because the signal is sent from within _explode.
    p->exploded.connect([&](Point2 pt, double r, const Spell*, UnitRef, Point2) {
        radius = r;
        at = pt;
    });
    p->_explode();
    // Forty kills widen the blast by two fifths: 45 * 1.4 = 63. The offset of 20 moves its centre
    // down from 100 to 120, as y grows downwards.
    EXPECT_EQ(radius, 63.0);
    EXPECT_EQ(at, (Point2{100, 120}));
    EXPECT_TRUE(p->has_exploded);
}

TEST(ProjectileBounds, BelowTheWaterFloorGoneAndBeyondTheSideExploded) {
    Arena a(ground_at(400, 300, 250));
    const double floor_y = a.m.water()->floor_y_position;
    // One pixel below the water floor is enough to be removed, and no exploded signal is sent.
    Projectile* sunk = a.combat()._make_projectile(Point2{100, floor_y + 1});
    sunk->setup_with_spell(blast_spell(), Point2{0, 0}, 200, a.m.terrain(), {});
    int events = 0;
    sunk->exploded.connect([&](Point2, double, const Spell*, UnitRef, Point2) { ++events; });
    sunk->tick();
    EXPECT_TRUE(sunk->has_exploded);
    EXPECT_EQ(events, 0);

    // Starts 639.5 px beyond the right edge, so that one tick at the launch speed of 2.5 takes it
    // over the side limit. The counter is shared with the sunk shot and must read 1 at the end.
    Projectile* far = a.combat()._make_projectile(Point2{400 + 639.5, 10});
    far->setup_with_spell(blast_spell(), Point2{1, 0}, 200, a.m.terrain(), {});
    far->exploded.connect([&](Point2, double, const Spell*, UnitRef, Point2) { ++events; });
    far->tick();
    EXPECT_EQ(events, 1);
}

TEST(ProjectileBounce, TouchingBeforeAndAfterItsMoveBouncesOnceInPlace) {
    Arena a(ground_at(400, 300, 200));
    auto s = blast_spell();
    s->bounce_enabled = true;
    s->contact_cross_probe = true;
    // Three pixels above the ground at 200 and heading down, so the contact probe touches ground
    // both where the shot is and where the tick would take it. Handling both contacts would turn
    // the velocity round twice.
    Projectile* p = a.combat()._make_projectile(Point2{100, 197});
    p->setup_with_spell(s, Point2{0, 1}, 200, a.m.terrain(), {});
    int bounces = 0;
    // Counts through a pointer, as the shot owns the behaviour once it is moved into
    // behavior_node.
    struct Counter : ProjectileBehavior {
        int* n;
        void on_bounce(Projectile&, Point2) override { ++*n; }
    };
    auto b = std::make_unique<Counter>();
    b->n = &bounces;
    p->behavior_node = std::move(b);
    p->tick();
    EXPECT_EQ(bounces, 1);
    // The tick's move is taken back, so the shot ends it where it began.
    EXPECT_EQ(p->position, (Point2{100, 197}));
    EXPECT_FALSE(p->has_exploded);
}

TEST(Silhouette, DefaultDiscAndSmallPictures) {
    const auto& disc = Silhouette::default_disc();
    EXPECT_EQ(disc.size(), 172u);
    EXPECT_EQ(Silhouette::rim_of(disc).size(), 40u);
    EXPECT_NEAR(Silhouette::reach(disc), 7.38, 0.01);
    Image three(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) three.set_pixel(x, y, Color8{1, 1, 1, 255});
    const auto nine = Silhouette::of_picture(three, 1.0);
    ASSERT_EQ(nine.size(), 9u);
    // Points are measured from the middle of the picture, so a 3 by 3 square starts at (-1, -1).
    // Its middle pixel has neighbours on every side and is not part of the rim, which leaves 8.
    EXPECT_EQ(nine.front(), (Point2{-1, -1}));
    EXPECT_EQ(Silhouette::rim_of(nine).size(), 8u);
    Image empty(4, 4);
    // With no pixel set, the result has as many points as the default disc, so such a picture does
    // not leave a shot without a shape.
    EXPECT_EQ(Silhouette::of_picture(empty, 1.0).size(), 172u);
}

TEST(Silhouette, CellsAreTheTurnedPointsFloored) {
    Image bar(5, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) bar.set_pixel(x, y, Color8{1, 1, 1, 255});
    Silhouette::TurnTable table;
    // Only the unturned shape is filled in; turn_of supplies the others from it. The scale of 1.5
    // gives points that are not whole, which is what makes the rounding worth checking.
    table.turns[0] = Silhouette::of_picture(bar, 1.5);
    for (const int step : {0, 17, 64, 100, 255, 256 + 17, -3}) {
        const Silhouette::Points& points = Silhouette::turn_of(table, step);
        const Silhouette::Cells& cells = Silhouette::cells_of(table, step);
        ASSERT_EQ(cells.offsets.size(), points.size()) << step;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec2i o = cells.offsets[i];
            // Floor and a plain cast differ left of and above the centre: -0.5 floors to -1 but is
            // cut to 0.
            EXPECT_EQ(o.x, static_cast<int>(std::floor(points[i].x))) << step;
            EXPECT_EQ(o.y, static_cast<int>(std::floor(points[i].y))) << step;
            // The bounds include both ends and have to enclose each cell.
            EXPECT_TRUE(o.x >= cells.x0 && o.x <= cells.x1 && o.y >= cells.y0 && o.y <= cells.y1) << step;
        }
        EXPECT_EQ(&Silhouette::cells_of(table, step), &cells);  // made once
    }
    // Steps count round a circle of 256, so 273 is the same turn as 17 and must give the same
    // stored cells, not an equal copy.
    EXPECT_EQ(&Silhouette::cells_of(table, 17), &Silhouette::cells_of(table, 256 + 17));
}

TEST(Silhouette, HeadingsFollowTheVelocity) {
    Spell s;
    s.rotate_to_velocity = true;
    EXPECT_EQ(Silhouette::heading_step(&s, 1, 0, 7), 0);
    // A full circle is 256 steps and y grows downwards, so straight down is a quarter, 64.
    EXPECT_EQ(Silhouette::heading_step(&s, 0, 1, 7), 64);
    EXPECT_EQ(Silhouette::heading_step(&s, -1, 0, 7), 128);
    EXPECT_EQ(Silhouette::heading_step(&s, 0, -1, 7), 192);
    // A shot at rest has no heading and keeps the step passed in, here 7.
    EXPECT_EQ(Silhouette::heading_step(&s, 0, 0, 7), 7);
    s.sprite_points_up = true;
    // A picture drawn pointing up needs a quarter turn more: the diagonal is 32, plus 64 makes 96.
    // For the level velocity on the next line the step passed in comes back instead.
    EXPECT_EQ(Silhouette::heading_step(&s, 1, 1, 7), 96);
    EXPECT_EQ(Silhouette::heading_step(&s, 1, 0, 7), 7);
}

TEST(ProjectileFootprint, PassesAUnitWhoseAreaItOverlapsButWhoseBodyNoRimPixelTouches) {
    // Off the corner of the wendrel's hit box: the shot's area overlaps the
    // box, no rim pixel lies in the body's disc.
    for (const bool footprint : {true, false}) {
        Arena a(ground_at(800, 400, 300));
        Player& target = a.seat(400, 300);
        a.seat(100, 300);
        const Point2 c = Point2::of(target.position);
        auto s = blast_spell();
        // Without the footprint the shot is tested with the cross probe and a hit box of 8, which
        // does reach the unit from this same place.
        if (!footprint) {
            s->contact_cross_probe = true;
            s->hitbox_radius = 8.0;
        }
        Projectile* p = a.combat()._make_projectile(Point2{c.x + 21, c.y - 21});
        p->setup_with_spell(s, Point2{0, 0}, 200, a.m.terrain(), {});
        UnitRef hit;
        p->exploded.connect([&](Point2, double, const Spell*, UnitRef u, Point2) { hit = u; });
        // A new shot's first frame runs no tick, so the contact found here comes from the overlap
        // test in frame_step itself.
        p->frame_step();
        EXPECT_EQ(p->has_exploded, !footprint);
        EXPECT_EQ(hit.same(UnitRef(&target)), !footprint);
    }
}

TEST(ProjectileOverlap, OnlyOverlapsBegunSinceTheLastTestAreQueued) {
    Arena a(nullptr);
    Player& target = a.seat(400, 300);
    auto s = blast_spell();
    s->contact_cross_probe = true;
    s->piercing = true;
    // No gravity and no direction keep the shot on the unit for both frames.
    s->gravity_strength = 0.0;
    Projectile* p = a.combat()._make_projectile(Point2::of(target.position));
    p->setup_with_spell(s, Point2{0, 0}, 200, nullptr, {});
    p->frame_step();
    p->frame_step();
    EXPECT_EQ(p->pierced_entities.size(), 1u);
    // The second frame still overlaps the unit but adds no new contact, so the damage of 50 is
    // taken once.
    EXPECT_EQ(Player::DEFAULT_MAX_HP - target.hp, 50);
}

TEST(ProjectileSanity, NonFiniteShotsAreRemovedSilently) {
    Arena a(nullptr);
    Projectile* p = a.combat()._make_projectile(Point2{100, 100});
    p->setup_with_spell(blast_spell(), Point2{1, 0}, 200, nullptr, {});
    p->vel_x = std::nan("");
    int events = 0;
    p->exploded.connect([&](Point2, double, const Spell*, UnitRef, Point2) { ++events; });
    // A velocity that is not a number ends the shot in its next tick, before any blast could be
    // placed at a meaningless position.
    p->tick();
    EXPECT_TRUE(p->has_exploded);
    EXPECT_EQ(events, 0);
}

// A rolling tick counts toward the shot's age, also the one whose roll ends
// it (too slow to roll on).
TEST(ProjectileTick, ARollingTickCountsEvenWhenTheRollEndsTheShot) {
    struct Case {
        const char* name;
        double speed;
        bool ends;
    } cases[] = {{"rolls on", 4.0, false}, {"too slow", 0.01, true}};
    // The shot's speed and roll_min_speed are on different scales: 4.0 rolls on although the
    // minimum is set to 10.0, while 0.01 is too slow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena a(nullptr);
        auto s = blast_spell();
        s->roll_friction = 1.0;
        s->roll_min_speed = 10.0;
        Projectile* p = a.combat()._make_projectile(Point2{100, 100});
        p->setup_with_spell(s, Point2{1, 0}, 200, nullptr, {});
        p->is_rolling = true;
        p->vel_x = c.speed;
        const int64_t before = p->tick_count;
        p->tick();
        EXPECT_EQ(p->has_exploded, c.ends);
        EXPECT_EQ(p->tick_count, before + 1);
    }
}

// A shot with unlimited bounces and no fuse is ended by its behaviour; one
// without a behaviour (none named, or a name this build does not know)
// bursts at the bouncing behaviours' age instead of flying for ever. A shot
// with a fuse, counted bounces or no bounces keeps its own end.
TEST(ProjectileTick, AnEndlessShotWithoutABehaviourBurstsAtItsAge) {
    // A behaviour that does nothing, so the shot it is given to must still be flying when the loop
    // gives up. The test does not take the name out of the registry again.
    BehaviorRegistry::add(BehaviorKind::PROJECTILE, "test_idle_bouncer",
                          [] { return std::make_unique<ProjectileBehavior>(); });
    struct Case {
        const char* name;
        bool bounces;
        int bounce_count;
        double fuse;
        const char* behaviour;
        int ends_at;  // -1: still flying after 1000 ticks
    } cases[] = {
        {"no behaviour", true, 0, 0.0, nullptr, Projectile::ENDLESS_SHOT_AGE + 1},
        {"unknown behaviour", true, 0, 0.0, "no_such_behaviour", Projectile::ENDLESS_SHOT_AGE + 1},
        {"own behaviour", true, 0, 0.0, "test_idle_bouncer", -1},
        {"counted bounces", true, 3, 0.0, nullptr, -1},
        {"no bounces", false, 0, 0.0, nullptr, -1},
        {"fused", true, 0, 8.0, nullptr, 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena a(nullptr);
        auto s = blast_spell();
        s->bounce_enabled = c.bounces;
        s->bounce_count = c.bounce_count;
        s->fuse_time = c.fuse;
        if (c.behaviour) s->behavior_script.name = c.behaviour;
        Projectile* p = a.combat()._make_projectile(Point2{100, 100});
        p->setup_with_spell(s, Point2{0, 0}, 200, nullptr, {});
        int n = 0;
        // Stops after 1000 ticks and reports -1 for a shot still flying, so ENDLESS_SHOT_AGE has
        // to stay below 1000 for the first two cases to hold. The fuse of 8 s is 400 ticks on
        // paper and ends in the one after, like the 5 s fuse above.
        while (!p->has_exploded && n < 1000) {
            p->position = Point2{100, 100};
            p->vel_y = 0.0;
            p->tick();
            ++n;
        }
        EXPECT_EQ(p->has_exploded ? n : -1, c.ends_at);
    }
}

}  // namespace
}  // namespace qel::test
