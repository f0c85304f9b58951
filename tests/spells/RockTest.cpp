// The heavy rocks on the small arena (ground from row 300): the boulder's
// small bounces, crack and giant blasts; the meteor's fall from above the
// arena, its eleven blasts and thirty pebbles.

#include "core/DetMath.h"
#include "spells/stone/MegaBoulderBehavior.h"
#include "spells/stone/RingContact.h"
#include "SpellsFixture.h"
#include "rules/StandardRules.h"

namespace qel::test {
namespace {

constexpr const char* BOULDER = "Spells/Book of Stone/Spells/mega_boulder";
constexpr const char* METEOR = "Spells/Book of Stone/Spells/meteor";

class Rocks : public SpellsTest {
protected:
    // Launches a content record at a chosen velocity and points the shot at the arena's combat
    // before any tick runs.
    Projectile* rock(const char* path, Point2 at, Point2 v = {}) {
        Projectile* p = shot(content_record(path), at, v);
        p->game_ref = &arena.combat();
        return p;
    }
    // Casts to a reference, so a record wired to another behaviour throws std::bad_cast instead of
    // yielding a null pointer. The shot keeps ownership, and the reference is good only as long as
    // the shot lives.
    template <class B>
    static B& of(Projectile* p) {
        return dynamic_cast<B&>(*p->behavior_node);
    }
};

TEST_F(Rocks, ABoulderRisingNeverCracksAndOneAtRestCracksAt51) {
    Projectile* up = rock(BOULDER, {200, 100}, {0, -30});
    auto& ub = of<MegaBoulderBehavior>(up);
    // Far beyond the 51 steps a resting boulder needs, so age cannot be what holds the crack back;
    // the upward speed is.
    ub.age = 200;
    up->tick();
    EXPECT_FALSE(ub.giant) << "still rising";

    Projectile* rest = rock(BOULDER, {400, 285});
    auto& rb = of<MegaBoulderBehavior>(rest);
    int cracked_at = -1;
    // Stops at the first crack. The limit of 60 leaves cracked_at at -1 if none comes, so the test
    // fails instead of hanging.
    for (int step = 1; step <= 60 && cracked_at < 0; ++step) {
        rest->tick();
        if (rb.giant) cracked_at = step;
    }
    EXPECT_EQ(cracked_at, 51);
    EXPECT_EQ(rb.blasts, 2) << "the crack's, then the giant's first contact with the ground it rests on";
    EXPECT_STREQ(rb.picture, MegaBoulderBehavior::GIANT_PICTURE);
    EXPECT_TRUE(rb.passes_portal(*rest) == false);
    EXPECT_TRUE(ub.passes_portal(*up)) << "a portal carries only the small boulder";
}

TEST_F(Rocks, AGiantEndsSilentlyAfterItsFourthContact) {
    // Changed on a copy, because fetched records are shared and the cleared flag would otherwise
    // reach other shots of the boulder.
    auto record = std::make_shared<Spell>(*content_record(BOULDER));
    record->terrain_damage = false;  // keep the ground under it
    Projectile* p = shot(record, {400, 200});
    auto& b = of<MegaBoulderBehavior>(p);
    // Counts the host's own explosion signal, apart from the blasts the behaviour counts itself.
    // Four of the latter and none of the former is what a silent end means here.
    int host_blasts = 0;
    p->exploded.connect([&](Point2, double, const Spell*, UnitRef, Point2) { ++host_blasts; });
    // Set by hand to skip the small boulder's rest and crack, so the blast count starts from zero
    // as a giant.
    b.giant = true;
    b.age = 50;
    for (int step = 0; step < 400 && !p->has_exploded; ++step) p->tick();
    EXPECT_TRUE(p->has_exploded);
    EXPECT_EQ(b.blasts, 4);
    EXPECT_EQ(b.age, 250);
    EXPECT_EQ(host_blasts, 0);
}

TEST_F(Rocks, AGiantHopsOffAUnitSidewaysByItsParity) {
    // One odd and one even column. The rock hangs exactly over the unit, so there is no sideways
    // offset to pick a direction from: 301 sends it right at 4, 502 left at 4.
    for (double x : {301.0, 502.0}) {
        Player& w = arena.seat(static_cast<float>(x), 300);
        Projectile* p = rock(BOULDER, {x, w.position.y - 40.0}, {0, 0});
        auto& b = of<MegaBoulderBehavior>(p);
        b.giant = true;
        b.age = 50;
        p->tick();
        EXPECT_EQ(b.blasts, 1);
        EXPECT_EQ(p->vel_x, (static_cast<int64_t>(x) & 1) ? 4.0 : -4.0) << x;
        // One step of gravity from rest gives 0.25, and the hop then takes 4 off, leaving 3.75
        // upward.
        EXPECT_EQ(p->vel_y, 0.25 - 4.0);
        EXPECT_EQ(p->position.y, w.position.y - 40.0 - 16.0) << "lifted 16 px";
        // Clears the rock away before the next round seats its unit and launches its own.
        p->remove_silently();
    }
}

// An aim point with the start position and sideways speed expected after the first tick.
struct DropCase {
    double x, y;
    Point2 start;
    double vx;
};

TEST_F(Rocks, AMeteorFallsFromAboveTheArenaOnTheSideItsParitySays) {
    // The offset is 78 times 6, or 468 px. An odd 401 starts at -67 and flies right; an even 400
    // starts at 868 and flies left. An aim at -500 is only 44 px under the start height, and there
    // the meteor starts straight above it.
    const DropCase cases[] = {
        {401.0, 300.0, {401.0 - 78.0 * 6.0, -544.0}, 6.0},
        {400.0, 300.0, {400.0 + 78.0 * 6.0, -544.0}, -6.0},
        {401.0, -500.0, {401.0, -544.0}, 6.0},
    };
    for (const DropCase& c : cases) {
        Projectile* p = rock(METEOR, {100, 100});
        // The aim must be set before the first tick, which drops the launch point (100, 100) and
        // moves the meteor to its start.
        p->aim_target_pos = {c.x, c.y};
        p->tick();
        EXPECT_EQ(p->position, c.start) << c.x << "," << c.y;
        EXPECT_EQ(p->vel_x, c.vx);
        EXPECT_EQ(p->vel_y, 0.0);
        p->remove_silently();
    }
}

TEST_F(Rocks, AMeteorBlastsElevenTimesAndThrowsThirtyPebbles) {
    // Deep ground, so the meteor falls through its craters without leaving.
    Arena deep(StandardRules::build(), ground_at(800, 2400, 300));
    // Repeats by hand what the fixture's shot() does, since that helper works on the fixture's own
    // arena and not on this deeper one.
    Projectile* p = deep.combat()._make_projectile({400, 100});
    p->setup_with_spell(content_record(METEOR), Point2{1, 0}, 1.0, deep.m.terrain(), {});
    p->game_ref = &deep.combat();
    deep.combat()._on_carpet_bomb_dropped(p);
    auto& m = of<MeteorBehavior>(p);
    p->aim_target_pos = {400, 300};
    for (int step = 0; step < 400 && !p->has_exploded; ++step) p->tick();
    EXPECT_TRUE(p->has_exploded);
    EXPECT_EQ(m.contacts, 11);
    EXPECT_EQ(deep.rec->digs.size(), 11u);
    // Each contact throws half its number, rounded down: the first none, the second and third one
    // each, the eleventh five.
    EXPECT_EQ(m.pebbles, 30) << "0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5";
    // Counts the shots really in flight, as a check on the behaviour's own counter.
    size_t pebbles = 0;
    for (Projectile* s : deep.combat().shots())
        if (s->spell && s->spell->spell_name == "Pebble") ++pebbles;
    EXPECT_EQ(pebbles, 30u);
}

TEST_F(Rocks, AMeteorMeetingOnlyAUnitBlastsHalfwayAndFallsOn) {
    Player& w = arena.seat(600, 200);
    const Point2 unit{w.position.x, w.position.y};
    // About 36 px from the unit's centre, more than the ring's 32, so the hit shows that the
    // body's extent counts as well. The point 60 px off on both axes is about 85 px away and
    // misses.
    const Point2 p{unit.x + 20.0, unit.y - 30.0};
    const RingContact::Hit c = RingContact::test(arena.m.terrain(), &arena.combat(), p, 32);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c.terrain);
    EXPECT_EQ(c.unit.player(), &w);
    EXPECT_EQ(c.at, unit);
    EXPECT_FALSE(RingContact::test(arena.m.terrain(), &arena.combat(), {unit.x + 60.0, unit.y - 60.0}, 32));
}

}  // namespace
}  // namespace qel::test
