// Ice fragments that become land and snow drops that slide, wait and
// splash, on the small arena (ground from row 300).

#include "spells/frost/IceFragmentBehavior.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

constexpr const char* FRAGMENT = "Spells/Book of Frost/Spells/ice_ball_fragment";
constexpr const char* SNOW = "Spells/Book of Frost/Spells/snow_drop";

class FrostSettlers : public SpellsTest {
protected:
    // Counts exploded signals in blasts, which is how a test tells a quiet end from a real blast:
    // has_exploded turns true in both cases.
    Projectile* fly(const char* path, Point2 at, Point2 v = {}) {
        Projectile* p = shot(content_record(path), at, v);
        p->game_ref = &arena.combat();
        p->exploded.connect([this](Point2, double, const Spell*, UnitRef, Point2) { ++blasts; });
        return p;
    }
    int blasts = 0;
};

TEST_F(FrostSettlers, AFragmentLyingStillSettlesOnceItsAgeReachesFifty) {
    Projectile* p = fly(FRAGMENT, {400, 290});
    auto& f = dynamic_cast<IceFragmentBehavior&>(*p->behavior_node);
    int settled_at = -1;
    for (int step = 1; step <= 60 && settled_at < 0; ++step) {
        // Ticks the behaviour alone, not the whole projectile, so nothing but the settling rule
        // runs and the fragment stays at its starting point. The loop stops at 60 so that a
        // fragment that never settles fails the check instead of hanging.
        p->behavior_node->tick(*p, Projectile::TICK_DELTA);
        if (p->has_exploded) settled_at = step;
    }
    EXPECT_EQ(settled_at, 50) << "still from the start, but not before age 50";
    EXPECT_EQ(f.still, 49);
    EXPECT_EQ(blasts, 0);
    EXPECT_TRUE(arena.m.terrain()->is_solid(400, 290)) << "its picture is land now";
}

// The age decides what a touch does. A skid at speed 2.0 pulls 120 back to 50, and a slow touch at
// 0.1 lifts any age past 50, here 51, to 300. The touch itself does not settle the fragment; the
// next tick does.
TEST_F(FrostSettlers, SkidsPutTheAgeBackToFiftyAndARestingTouchPastItSettles) {
    Projectile* p = fly(FRAGMENT, {400, 100});
    auto& f = dynamic_cast<IceFragmentBehavior&>(*p->behavior_node);
    f.age = 120;
    p->last_bounce_v_t = 2.0;
    p->behavior_node->on_bounce(*p, {400, 300});
    EXPECT_EQ(f.age, 50);
    p->last_bounce_v_t = 0.1;
    p->behavior_node->on_bounce(*p, {400, 300});
    EXPECT_EQ(f.age, 50) << "a resting touch at 50 changes nothing";
    f.age = 51;
    p->behavior_node->on_bounce(*p, {400, 300});
    EXPECT_EQ(f.age, 300);
    p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_TRUE(p->has_exploded);
    // Row 100 is far above the ground at row 300, so solid land here can only be the fragment's
    // own stamp.
    EXPECT_TRUE(arena.m.terrain()->is_solid(400, 100)) << "stamped where it lies";
    // Above row 7 it goes without a stamp.
    Projectile* high = fly(FRAGMENT, {200, 5});
    dynamic_cast<IceFragmentBehavior&>(*high->behavior_node).age = 300;
    high->behavior_node->tick(*high, Projectile::TICK_DELTA);
    EXPECT_TRUE(high->has_exploded);
    EXPECT_FALSE(arena.m.terrain()->is_solid(200, 5));
}

TEST_F(FrostSettlers, ATouchWithoutABounceWaitsYoungAndSettlesFromFifty) {
    Projectile* p = fly(FRAGMENT, {400, 296}, {1, 2});
    auto& f = dynamic_cast<IceFragmentBehavior&>(*p->behavior_node);
    f.age = 49;
    // True means the behaviour has dealt with the contact itself. At 49 it only stops the
    // fragment, and from 50 the same call settles it.
    EXPECT_TRUE(p->behavior_node->on_terrain_contact(*p, {400, 296}));
    EXPECT_FALSE(p->has_exploded);
    EXPECT_EQ((Point2{p->vel_x, p->vel_y}), (Point2{0, 0}));
    f.age = 50;
    EXPECT_TRUE(p->behavior_node->on_terrain_contact(*p, {400, 296}));
    EXPECT_TRUE(p->has_exploded);
}

TEST_F(FrostSettlers, ASlowSnowDropWaitsWhileYoungAndLandsByTheRecordLater) {
    Projectile* p = fly(SNOW, {400, 299}, {0.2, 0.5});
    auto& s = dynamic_cast<SnowDropBehavior&>(*p->behavior_node);
    s.age = 50;
    EXPECT_TRUE(p->behavior_node->on_terrain_contact(*p, {400, 300}));
    // The step back is taken from the drop's own position, not from the contact point: 400 - 0.2 =
    // 399.8 and 299 - 0.5 = 298.5.
    EXPECT_EQ(p->position, (Point2{399.8, 298.5})) << "one step back";
    EXPECT_EQ((Point2{p->vel_x, p->vel_y}), (Point2{0, 0}));
    s.age = 51;
    p->vel_x = 0.2;
    p->vel_y = 0.5;
    // False leaves the contact to the ordinary landing rules of the record. The speed is set again
    // first because the earlier wait had zeroed it.
    EXPECT_FALSE(p->behavior_node->on_terrain_contact(*p, {400, 300}));
}

TEST_F(FrostSettlers, AFastSnowDropSlidesOnAtHalfItsTangent) {
    Projectile* p = fly(SNOW, {400, 299}, {6.0, 2.0});
    auto& s = dynamic_cast<SnowDropBehavior&>(*p->behavior_node);
    EXPECT_TRUE(p->behavior_node->on_terrain_contact(*p, {400, 300}));
    EXPECT_EQ(s.age, 50);
    // Flat ground: the normal is straight up, so the slide keeps half the
    // sideways speed and leaves with half the normal speed.
    EXPECT_NEAR(p->vel_x, 3.0, 1e-9);
    // The drop came down at 2.0, so it leaves upward at 2.0 * 0.5 = 1.0, which is negative because
    // y grows downward.
    EXPECT_NEAR(p->vel_y, -1.0, 1e-9);
}

TEST_F(FrostSettlers, ADirectHitSplashesTheUnitsNextToItAndBitesACrater) {
    Player& hit = arena.seat(400, 300);
    Player& next = arena.seat(430, 300);
    Player& far = arena.seat(600, 300);
    Projectile* p = fly(SNOW, {416, 284});
    const int next_hp = next.hp, far_hp = far.hp;
    // The unit that was struck has to be named before _explode, since the splash is measured from
    // that unit's body and not from the shot.
    p->direct_hit_player = UnitRef(&hit);
    p->_explode();
    EXPECT_LT(next.hp, next_hp) << "within 8 px of its body";
    EXPECT_EQ(far.hp, far_hp);
    EXPECT_FALSE(arena.rec->digs.empty());
    EXPECT_EQ(arena.rec->digs.back(), 16.0);
}

}  // namespace
}  // namespace qel::test
