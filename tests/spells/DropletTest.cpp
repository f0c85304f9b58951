// Water droplets, their sprays and splashes, and the clam: hooks called as
// the host calls them on the small arena (ground from row 300).

#include "spells/seas/ClamVisual.h"
#include "spells/seas/CometDraw.h"
#include "spells/seas/DropletSkidSplash.h"
#include "spells/seas/DropletVisual.h"
#include "spells/seas/SplashView.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

constexpr const char* SMALL = "Spells/Book of Seas/Spells/water_droplet";
constexpr const char* BIG = "Spells/Book of Seas/Spells/maelstrom_drop";

// Calls the behaviour hooks directly instead of letting the projectile fly, so each test picks the
// age, bounce speed and incoming velocity it needs. Explosions reported by the host and announced
// sprays are collected separately, which lets a test tell the droplet's own blast from the host's.
class Droplets : public SpellsTest {
protected:
    Projectile* drop(const SpellPtr& record, Point2 at = {300, 290}, Point2 v = {2, 1}) {
        Projectile* p = shot(record, at, v);
        p->exploded.connect([this](Point2, double, const Spell*, UnitRef, Point2) { ++host_blasts; });
        p->child_projectile_spawned.connect([this](Projectile* k) { sprays.push_back(k); });
        return p;
    }
    Projectile* drop(const char* path, Point2 at = {300, 290}, Point2 v = {2, 1}) {
        return drop(content_record(path), at, v);
    }
    static DropletVisual& of(Projectile* p) { return dynamic_cast<DropletVisual&>(*p->behavior_node); }
    // The two last_bounce fields must be written before the hook runs, because they describe the
    // impact to the behaviour. The host's own bounce is not carried out, so a velocity change seen
    // afterwards comes from the behaviour.
    static void bounce(Projectile* p, double v_t, Point2 vel_in = {2, 3}, Point2 at = {300, 300}) {
        p->last_bounce_v_t = v_t;
        p->last_bounce_vel_in = vel_in;
        p->behavior_node->on_bounce(*p, at);
    }
    // Ticks only the behaviour and then ages the projectile as long as it has not exploded.
    // Position is not integrated here.
    static void step(Projectile* p) {
        p->behavior_node->tick(*p, Projectile::TICK_DELTA);
        if (!p->has_exploded) ++p->tick_count;
    }
    int host_blasts = 0;
    std::vector<Projectile*> sprays;
};

TEST_F(Droplets, ASmallYoungDropletDigsOncePerStepAndSpraysAtASkid) {
    Projectile* p = drop(SMALL);
    step(p);
    bounce(p, 2.0);
    bounce(p, 2.0);
    bounce(p, 2.0);
    EXPECT_EQ(arena.rec->digs, (std::vector<double>{16.0})) << "one crater a step";
    EXPECT_EQ(sprays.size(), 1u) << "one spray a step";
    ASSERT_FALSE(sprays.empty());
    EXPECT_EQ(sprays[0]->spell->behavior_script.name, "spray_visual");
    EXPECT_EQ(sprays[0]->vel_x, 0.0);
    EXPECT_EQ(sprays[0]->vel_y, 0.0);
    step(p);
    bounce(p, 2.0);
    EXPECT_EQ(arena.rec->digs.size(), 2u);
    EXPECT_EQ(sprays.size(), 2u);
    // From age 25 on it digs no more.
    of(p).set_age(25);
    // The new step frees the once-per-step slot, so the missing crater below can only come from
    // the age.
    step(p);
    bounce(p, 2.0);
    EXPECT_EQ(arena.rec->digs.size(), 2u);
}

TEST_F(Droplets, AnOldRestingDropletBurstsWithItsOwnSixteenPixelBlastAndNoSpray) {
    Projectile* p = drop(SMALL, {300, 200});
    step(p);
    of(p).set_age(201);
    // A slow bounce at this age does not burst the droplet at once. It only takes effect in the
    // next step, which is why has_exploded is still false below.
    bounce(p, 0.3);
    EXPECT_TRUE(sprays.empty());
    EXPECT_FALSE(p->has_exploded);
    step(p);
    EXPECT_TRUE(p->has_exploded);
    EXPECT_TRUE(p->due_free());
    EXPECT_EQ(host_blasts, 0) << "its own blast, not the host's";
    // The record digs with two thirds of the blast radius.
    ASSERT_EQ(arena.rec->digs.size(), 1u);
    EXPECT_DOUBLE_EQ(arena.rec->digs[0], 16.0 * 2.0 / 3.0);
}

struct BigCase {
    double vel_in_y;
    bool blows;
};

TEST_F(Droplets, ABigDropletBlowsWithRadius64OnlyWhenItMeetsLandRising) {
    // y grows downwards, so -2.0 means the drop was rising when it met land. Zero counts as not
    // rising.
    for (const BigCase c : {BigCase{-2.0, true}, BigCase{3.0, false}, BigCase{0.0, false}}) {
        // The recorder and the spray list outlive a case, so they are emptied to count one drop at
        // a time.
        arena.rec->digs.clear();
        sprays.clear();
        Projectile* p = drop(BIG, {300, 200});
        step(p);
        bounce(p, 2.0, {1.0, c.vel_in_y});
        EXPECT_EQ(p->has_exploded, c.blows) << c.vel_in_y;
        if (c.blows) {
            ASSERT_EQ(arena.rec->digs.size(), 1u);
            // 64 * 2 / 3 is about 42.67, by the same two-thirds rule as for the small droplet.
            EXPECT_DOUBLE_EQ(arena.rec->digs[0], 64.0 * 2.0 / 3.0);
        } else {
            EXPECT_TRUE(arena.rec->digs.empty()) << "no young digging either";
        }
        EXPECT_TRUE(sprays.empty()) << "the splash takes the step's slot before a skid could spray";
    }
}

TEST_F(Droplets, TheExtraGravityBrakesARiseAndTheDragOnlyTheSmallFall) {
    struct Case {
        const char* path;
        Point2 v;
        Point2 after;
    };
    // A rise is slowed by 0.25 a step, from -3 to -2.75, but a rise of only 0.25 is left alone. A
    // falling small droplet loses 0.0625 of sideways speed, from 1 to 0.9375, and -0.03 stops at 0
    // instead of changing sign. The big drop gets the brake but not the drag.
    for (const Case& c : {Case{SMALL, {1.0, -3.0}, {1.0, -2.75}}, Case{SMALL, {1.0, 2.0}, {0.9375, 2.0}},
                          Case{SMALL, {-0.03, 2.0}, {0.0, 2.0}}, Case{SMALL, {1.0, -0.25}, {1.0, -0.25}},
                          Case{BIG, {1.0, 2.0}, {1.0, 2.0}}, Case{BIG, {1.0, -3.0}, {1.0, -2.75}}}) {
        Projectile* p = drop(c.path, {300, 100}, c.v);
        step(p);
        EXPECT_EQ((Point2{p->vel_x, p->vel_y}), c.after) << c.path << " " << c.v.x << "," << c.v.y;
    }
}

TEST_F(Droplets, ADropletThatTheHostBlowsUpThrowsOneSprayAtTheEndOfTheTick) {
    Projectile* p = drop(SMALL, {300, 200});
    step(p);
    // This goes through the host's explosion, so the exploded signal fires at once, while the
    // spray waits in the combat's deferred queue.
    p->_explode();
    EXPECT_EQ(host_blasts, 1);
    EXPECT_TRUE(sprays.empty()) << "deferred";
    arena.combat().run_deferred();
    ASSERT_EQ(sprays.size(), 1u);
    EXPECT_EQ(sprays[0]->position, (Point2{300, 200}));
}

TEST_F(Droplets, TheCometTrailsAgainstTheMotionAndPointsDownWhenStill) {
    Projectile* p = drop(SMALL, {300, 100}, {3, 4});
    CometDraw* c = of(p).comet();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "DropletVisual");
    // The speed (3, 4) has length 5 and so direction (0.6, 0.8): the tail disc lies 12 px back
    // along it, at (292.8, 90.4). The glint sits one pixel up and left of the head.
    c->follow({300, 100}, {3, 4});
    const Vector2 tail = c->disc_centre(4);  // 12 px behind
    EXPECT_NEAR(tail.x, 300.0f - 12.0f * 0.6f, 1e-4);
    EXPECT_NEAR(tail.y, 100.0f - 12.0f * 0.8f, 1e-4);
    const Vector2 glint = c->disc_centre(8);
    EXPECT_NEAR(glint.x, 299.0f, 1e-4);
    EXPECT_NEAR(glint.y, 99.0f, 1e-4);
    // A speed of 0.0005 counts as standing still. The tail is then straight above the head, at 100
    // - 12 = 88.
    c->follow({300, 100}, {0.0, 0.0005});
    EXPECT_NEAR(c->disc_centre(4).y, 88.0f, 1e-4) << "a still comet points straight down";
    // The flag is set by hand to show that the tick after an explosion hides the comet, even
    // though nothing has freed the projectile yet.
    p->has_exploded = true;
    p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_FALSE(c->is_visible());
}

TEST_F(Droplets, ASkidSplashHoldsStillAndEndsOnItsThirtyThirdStepWithoutABlast) {
    auto record = std::make_shared<Spell>(*blast_spell(30, 30.0));
    record->behavior_script.name = "droplet_skid_splash";
    record->behavior_owns_movement = true;
    Player& near = arena.seat(300, 300);
    const int hp = near.hp;
    // The velocity (5, 5) is there to be ignored: the behaviour owns the movement, so the position
    // must not change in any step.
    Projectile* p = drop(record, {300, 290}, {5, 5});
    EXPECT_FALSE(p->monitoring) << "reports no overlaps";
    for (int step = 1; step <= 33; ++step) {
        // Uses the projectile's whole tick, unlike step(), because the test is also about the host
        // not moving the splash.
        p->tick();
        EXPECT_EQ(p->has_exploded, step == 33) << step;
        EXPECT_EQ(p->position, (Point2{300, 290}));
    }
    EXPECT_TRUE(p->due_free());
    EXPECT_EQ(host_blasts, 0);
    EXPECT_EQ(near.hp, hp);

    SplashView view;
    // The view counts time in steps of 0.02 s. The frames seen here fit (steps - 1) / 4 rounded
    // down: 4 steps give 0, 5 give 1, and 33 give 8, where the view is hidden.
    view.advance(0.02 * 4);
    EXPECT_EQ(view.frame(), 0);
    view.advance(0.02);
    EXPECT_EQ(view.frame(), 1) << "the fifth step turns the first frame";
    view.advance(0.02 * 28);
    EXPECT_EQ(view.frame(), 8);
    EXPECT_FALSE(view.is_visible());
}

TEST_F(Droplets, AnOldClamHopsStraightUpAtEveryBounceAndBitesOncePerStep) {
    auto record = std::make_shared<Spell>(*blast_spell(10, 10.0));
    record->behavior_script.name = "clam_visual";
    record->projectile_texture.path = "falling.png";
    record->clam_rising_texture.path = "rising.png";
    Projectile* p = drop(record, {300, 290}, {3, 2});
    auto& clam = dynamic_cast<ClamVisual&>(*p->behavior_node);
    p->tick_count = 100;
    bounce(p, 2.0);
    EXPECT_EQ((Point2{p->vel_x, p->vel_y}), (Point2{3, 2})) << "younger than 101 steps: the host's bounce";
    p->tick_count = 101;
    bounce(p, 2.0);
    // A second bounce in the same step leaves the hop at -4 and adds no second crater, so one dig
    // of 21 is recorded.
    bounce(p, 2.0);
    EXPECT_EQ((Point2{p->vel_x, p->vel_y}), (Point2{0, -4}));
    EXPECT_EQ(arena.rec->digs, (std::vector<double>{21.0}));
    // The bounce changes the velocity but not the picture. The swap comes with the next tick, once
    // the clam moves upwards.
    EXPECT_EQ(clam.shown().path, "falling.png");
    const size_t footprint = p->footprint().size();
    p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_EQ(clam.shown().path, "rising.png");
    EXPECT_EQ(p->footprint().size(), footprint) << "the swap leaves the footprint alone";

    // Without a rising picture the picture never changes; hops still happen.
    record = std::make_shared<Spell>(*record);
    record->clam_rising_texture.path.clear();
    // Launched already moving upwards, the condition under which the clam above changed its
    // picture.
    Projectile* q = drop(record, {300, 290}, {0, -3});
    q->behavior_node->tick(*q, Projectile::TICK_DELTA);
    EXPECT_EQ(dynamic_cast<ClamVisual&>(*q->behavior_node).shown().path, "falling.png");
}

}  // namespace
}  // namespace qel::test
