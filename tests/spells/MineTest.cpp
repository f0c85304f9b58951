// Mines and turn-fused bombs on the small arena (ground from row 300): the
// clockwork bomb's settling and countdown, the thorn ball's planting, the
// thorn bomb's ring layer and the thorn mine's hold test.

#include "core/DetMath.h"
#include "spells/SpellAngles.h"
#include "spells/WorldObject.h"
#include "spells/cogs/ClockworkBombBehavior.h"
#include "spells/nature/RingLayer.h"
#include "spells/nature/ThornBallBehavior.h"
#include "spells/nature/ThornMineBehavior.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

constexpr const char* CLOCKWORK = "Spells/Book of Cogs/Spells/clockwork_bomb";
constexpr const char* THORN_BALL = "Spells/Book of Nature/Spells/thorn_ball";
constexpr const char* THORN_BOMB = "Spells/Book of Nature/Spells/thorn_bomb";
constexpr const char* THORN_MINE = "Spells/Book of Nature/Spells/thorn_mine";

class Mines : public SpellsTest {
protected:
    Projectile* fly(const char* path, Point2 at, Point2 v = {}) {
        Projectile* p = shot(content_record(path), at, v);
        p->exploded.connect([this](Point2, double, const Spell*, UnitRef, Point2) { ++blasts; });
        p->child_projectile_spawned.connect([this](Projectile* k) {
            kids.push_back(k);
            // Passes each child on to the combat, as a real game would. Without this a planted
            // mine would never reach persistent_mines.
            arena.combat()._on_carpet_bomb_dropped(k);
        });
        return p;
    }
    // The list holds references, so each is resolved and compared by pointer.
    bool mine_listed(Projectile* p) {
        for (const auto& r : arena.combat().persistent_mines)
            if (r.get() == p) return true;
        return false;
    }
    int blasts = 0;
    std::vector<Projectile*> kids;
};

TEST_F(Mines, TheCountdownFollowsTheTurnNumber) {
    std::vector<int> two;
    for (int t = 0; t < 20; ++t) two.push_back(ClockworkBombBehavior::countdown(t, 2));
    // Each turn adds 3, and a result past 11 drops by 10: 9 is followed by 12 - 10 = 2, and 11 by
    // 4. Two seats therefore run through all ten values from 2 to 11 before the pattern repeats.
    EXPECT_EQ(std::vector<int>(two.begin(), two.begin() + 10), (std::vector<int>{3, 6, 9, 2, 5, 8, 11, 4, 7, 10}));
    EXPECT_EQ(std::vector<int>(two.begin() + 10, two.end()), std::vector<int>(two.begin(), two.begin() + 10));
    for (int seats = 1; seats <= 6; ++seats) {
        for (int t = 0; t < 60; ++t) {
            const int n = ClockworkBombBehavior::countdown(t, seats);
            EXPECT_GE(n, seats);
            EXPECT_LE(n, 6 * seats - 1);
        }
    }
    EXPECT_EQ(ClockworkBombBehavior::countdown(0, 0), 2) << "at least one seat";
}

TEST_F(Mines, TheClockworkBombSettlesStampsCountsTurnsAndBurstsIntoAFan) {
    arena.seat(100, 300);
    arena.seat(700, 300);
    Projectile* p = fly(CLOCKWORK, {400, 292}, {1, 1});
    auto& bomb = dynamic_cast<ClockworkBombBehavior&>(*p->behavior_node);
    EXPECT_EQ(p->fuse_frames_remaining, 0) << "no host fuse to blow it first";
    p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_EQ(bomb.turns_left, 3) << "turn 0, two seats";
    // Past age 200 a slow touch is enough to settle, but on_bounce only prepares it. The next tick
    // does the settling, which is why settled is still false in between.
    bomb.set_age(201);
    p->last_bounce_v_t = 0.1;
    p->behavior_node->on_bounce(*p, {400, 300});
    EXPECT_FALSE(bomb.settled());
    // The spot must be empty beforehand, or the solid check after settling would prove nothing
    // about the stamp.
    ASSERT_FALSE(arena.m.terrain()->is_solid(400, 292));
    p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_TRUE(bomb.settled());
    EXPECT_TRUE(p->is_stuck);
    EXPECT_EQ((Point2{p->vel_x, p->vel_y}), (Point2{0, 0}));
    EXPECT_FALSE(active(p)) << "the turn does not wait for it";
    EXPECT_TRUE(arena.m.terrain()->is_solid(400, 292)) << "its picture is in the land";

    // The count goes from 3 to 2 here, stays at 2 while the bomb is frozen, then drops to 1 and to
    // 0, and the bomb bursts at 0. The seat passed in makes no difference; every turn start
    // counts.
    bomb.on_turn_start(0);
    p->static_frozen = true;
    bomb.on_turn_start(1);
    EXPECT_EQ(bomb.turns_left, 2) << "held by a static field, the count pauses";
    p->static_frozen = false;
    bomb.on_turn_start(1);
    EXPECT_FALSE(p->has_exploded);
    bomb.on_turn_start(0);
    EXPECT_TRUE(p->has_exploded);
    EXPECT_EQ(blasts, 1);
    const auto bits = shots_of(content_record("Spells/Book of Cogs/Spells/mechanical_bit"));
    ASSERT_EQ(bits.size(), 5u);
    // The bits leave on a flattened ring 72 degrees apart: x is 4 sin a and y is -4 + 2 cos a. For
    // the second bit, 4 * 0.951 = 3.804 and -4 + 2 * 0.309 = -3.382. The whole fan therefore flies
    // upward.
    const double fan[5][2] = {{0, -2}, {3.804, -3.382}, {2.351, -5.618}, {-2.351, -5.618}, {-3.804, -3.382}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(bits[i]->vel_x, fan[i][0], 5e-4) << i;
        EXPECT_NEAR(bits[i]->vel_y, fan[i][1], 5e-4) << i;
        EXPECT_TRUE(active(bits[i]));
    }
}

TEST_F(Mines, AStuckClockworkBombCatchesItsAgeUpAndSettlesPastTwoHundred) {
    Projectile* p = fly(CLOCKWORK, {400, 250});
    auto& bomb = dynamic_cast<ClockworkBombBehavior&>(*p->behavior_node);
    p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    bomb.set_age(198);
    p->is_stuck = true;
    p->tick_count = 40;
    int steps = 0;
    while (!bomb.settled() && steps < 10) {
        p->behavior_node->stuck_tick(*p);
        // stuck_tick is called directly here, so the test has to advance the projectile's step
        // count itself.
        ++p->tick_count;
        ++steps;
    }
    EXPECT_EQ(steps, 3) << "199, 200, 201: settles at the first step past 200";
    // Settling moves the age on from 201 to 300.
    EXPECT_EQ(bomb.age(), 300);
}

TEST_F(Mines, AThornBallPlantsAMineAtItsFirstTouchOfLandWithoutABlast) {
    Projectile* p = fly(THORN_BALL, {400, 296}, {2, 3});
    EXPECT_TRUE(p->behavior_node->on_terrain_contact(*p, {400, 296}));
    EXPECT_TRUE(p->has_exploded);
    EXPECT_TRUE(p->due_free());
    // The ball ends without sending exploded, so the mine is the only thing it leaves behind.
    EXPECT_EQ(blasts, 0);
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_TRUE(mine_listed(kids[0]));
    EXPECT_FALSE(active(kids[0]));
    EXPECT_EQ(kids[0]->mine_turns_remaining, -1) << "no turn limit";
    EXPECT_TRUE(kids[0]->is_in_group(ThornMineBehavior::GROUP));
    // Row 291 is above the ground at 300 and was air before, so only the stamped picture can make
    // it solid.
    EXPECT_TRUE(arena.m.terrain()->is_solid(400, 291)) << "the thorn picture is stamped";
}

TEST_F(Mines, TheRingLayerTriesOneAngleEveryFiveStepsAndHoldsTheTurnFor76) {
    const SpellPtr mine = content_record(THORN_MINE);
    // Blast point 40 px above the ground: the lower half of the 48-px ring
    // lies in the land, the upper half in the air.
    Projectile* layer = WorldObject::launch(
        &arena.combat(), {400, 260}, std::make_unique<RingLayer>(mine, SpellAsset{}, 2), UnitRef(), arena.m.terrain());
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(active(layer));
    std::vector<int> planted_at;
    size_t mines = 0;
    for (int step = 1; step <= 80 && !layer->has_exploded; ++step) {
        layer->tick();
        // Watches the list grow instead of asking the layer. Two rings can plant at one angle in
        // the same step, so this notes one step for up to two mines.
        if (arena.combat().persistent_mines.size() != mines) {
            planted_at.push_back(step);
            mines = arena.combat().persistent_mines.size();
        }
        EXPECT_EQ(layer->has_exploded, step == 76) << step;
    }
    std::vector<int> expected;
    size_t expected_mines = 0;
    for (int k = 0; k < 15; ++k) {
        // The expected steps are worked out from the land itself. x uses the sine and y the
        // cosine, so angle 0 points straight down: 260 + 48 = 308 and 260 + 64 = 324 are both in
        // the land, giving two mines at step 4. Near the top, k = 7 gives rows 213 and 197, both
        // air, so step 39 plants nothing.
        const double a = SpellAngles::TWO_PI * k / 15;
        bool any = false;
        for (int ring = 0; ring < 2; ++ring) {
            const double r = 48.0 + 16.0 * ring;
            // Floors before the cast, so that the pixel asked about is picked the same way on
            // either side of zero.
            if (arena.m.terrain()->is_solid(static_cast<int>(std::floor(400 + r * DetMath::sin(a))),
                                            static_cast<int>(std::floor(260 + r * DetMath::cos(a))))) {
                any = true;
                ++expected_mines;
            }
        }
        if (any) expected.push_back(4 + 5 * k);
    }
    EXPECT_EQ(planted_at, expected);
    EXPECT_EQ(mines, expected_mines);
    EXPECT_EQ(planted_at.front(), 4) << "straight below first";
    EXPECT_TRUE(layer->due_free());

    // The ring count is held between 1 and MAX_RINGS, whatever is asked for.
    RingLayer clamped(mine, SpellAsset{}, 1000);
    EXPECT_EQ(clamped.rings(), RingLayer::MAX_RINGS);
    EXPECT_EQ(RingLayer(mine, SpellAsset{}, 0).rings(), 1);
}

TEST_F(Mines, AThornBombLeavesARingLayerWhereItBlows) {
    Projectile* p = fly(THORN_BOMB, {400, 260});
    p->_explode();
    Projectile* layer = nullptr;
    // The bomb does not hand its layer back, so it is found among the combat's shots by the type
    // of its behaviour.
    for (Projectile* s : arena.combat().shots())
        if (dynamic_cast<RingLayer*>(s->behavior_node.get())) layer = s;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(dynamic_cast<RingLayer&>(*layer->behavior_node).rings(), 1);
    EXPECT_TRUE(active(layer)) << "the FIRE phase waits for it";
}

TEST_F(Mines, AThornMineGoesOffWhenNeitherLandNorAUnitHoldsItsPoint) {
    // One mine for each way of being held: 10 px inside the land, in open air with nothing around
    // it, and inside a unit's body 4 px off its centre.
    Projectile* ground = fly(THORN_MINE, {200, 310});
    Projectile* air = fly(THORN_MINE, {400, 200});
    Player& w = arena.seat(600, 300);
    Projectile* under = fly(THORN_MINE, {w.position.x + 4.0, w.position.y});
    for (Projectile* m : {ground, air, under}) {
        // The mine is not set off by contact. It tests its own point at each step, and the first
        // step is left out so that a mine planted in the open still gets armed before it can blow.
        EXPECT_FALSE(m->monitoring);
        m->tick();
        EXPECT_FALSE(m->has_exploded) << "the first step only arms it";
    }
    for (Projectile* m : {ground, air, under}) m->tick();
    EXPECT_FALSE(ground->has_exploded);
    EXPECT_TRUE(air->has_exploded);
    EXPECT_FALSE(under->has_exploded) << "a unit covering its point holds it";
    EXPECT_EQ(ground->position, (Point2{200, 310})) << "it owns its movement and stays";
    // Digging the land away takes the hold from the first mine, which then goes off on its very
    // next step. This shows that the test is repeated and not made just once.
    arena.m.terrain()->destroy_circle(Vec2{200, 310}, 10);
    ground->tick();
    EXPECT_TRUE(ground->has_exploded);
}

}  // namespace
}  // namespace qel::test
