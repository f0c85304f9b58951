/*
 * Checks the trolls' fist, their growth, the water splash and the dive on a small arena. A troll
 * is summoned with its fist attached as a child behaviour, which the tests step directly or
 * through the combat's own frame. Growth acts on the creature and its mover at once, while its
 * splash joins the lasting entities only when the deferred work runs.
 */
#include <cmath>

#include "UnitEffectsFixture.h"
#include "combat/MinionBehavior.h"
#include "core/DetMath.h"
#include "spells/seas/WaterCreatures.h"

namespace qel::test {
namespace {

using Water = UnitEffects;

// Null when the creature has no such child or the child is another behaviour.
WaterTrollFist* fist_of(Creature& c) { return dynamic_cast<WaterTrollFist*>(c.find_child(MinionBehavior::NODE_NAME)); }

TEST(TrollReach, HalfOfTheSizesWithTheTrollsScaledByFourThirdsRoundedDown) {
    struct Case {
        double s, m;
        int reach;
    };
    // The second size is the troll's: 32 and 48 give (32 + 64) / 2 = 48. Only the sum is rounded:
    // 33 and 31 give 16.5 + 20.67 = 37, where halves rounded down one by one would give 36.
    for (const Case& c : {Case{32, 32, 37}, Case{32, 48, 48}, Case{32, 100, 82}, Case{33, 31, 37}, Case{0, 0, 0}})
        EXPECT_EQ(WaterTrollFist::reach(c.s, c.m), c.reach) << c.s << " " << c.m;
    EXPECT_EQ(WaterTrollFist::damage_for(28), 5);
    EXPECT_EQ(WaterTrollFist::damage_for(29), 15);
    EXPECT_EQ(WaterTrollFist::damage_for(30), 30);
    // A type outside the three stages falls back to the lowest damage.
    EXPECT_EQ(WaterTrollFist::damage_for(3), 5);
}

// The 30 px between the two lie within the reach of 37 for two sizes of 32. The passes stand 250
// px apart, and each removes its troll, so no earlier fist can join in.
TEST_F(Water, ATrollPunchesItsOwnWendrelOncePerOwnerTurnByItsStage) {
    for (int type : {28, 29, 30}) {
        const double x = 100.0 + 250.0 * (type - 28);
        Player& own = arena.seat(static_cast<float>(x), 300);
        Creature* troll = minion(own.player_index(), Vec2{static_cast<float>(x + 30), 284}, type, "water_troll_fist");
        put(*troll, {x + 30, 284});
        put(own, {x, 284});
        WaterTrollFist* fist = fist_of(*troll);
        ASSERT_NE(fist, nullptr);
        const int before = own.hp;
        fist->step();
        EXPECT_FALSE(fist->armed);
        EXPECT_EQ(before - own.hp, WaterTrollFist::damage_for(type)) << type;
        EXPECT_EQ(troll->creature_hp, 60) << "never itself";
        const int after = own.hp;
        // Back within reach, so that only the disarmed fist can explain why the next 30 steps do
        // no harm.
        put(own, {x, 284});
        for (int i = 0; i < 30; ++i) fist->step();
        EXPECT_EQ(own.hp, after) << "disarmed until the owner's turn start";
        arena.combat()._rearm_creature_behaviors(own.player_index());
        EXPECT_TRUE(fist->armed);
        arena.m.remove_creature(*troll);
    }
}

// Two frames of 1/60 s add up to 0.033 s, which holds one step of 0.02 s and so exactly one punch
// of 15.
TEST_F(Water, TheFistStepsOnItsOwnClockInsideTheCombatsStep) {
    Player& own = arena.seat(300, 300);
    Creature* troll = minion(0, Vec2{330, 284}, 29, "water_troll_fist");
    put(*troll, {330, 284});
    put(own, {300, 284});
    const int before = own.hp;
    arena.combat().frame_step();
    EXPECT_EQ(own.hp, before) << "1/60 s is not yet a 1/50 s step";
    arena.combat().frame_step();
    EXPECT_EQ(before - own.hp, 15);
}

// Seat 0's unit and the minion stand 20 px to either side of the troll, so distance cannot decide
// between them. Seat 1's own unit is far out of reach.
TEST_F(Water, TheLowestSeatsWendrelIsPunchedBeforeAMinion) {
    Player& w0 = arena.seat(100, 300);
    Player& w1 = arena.seat(700, 300);
    Creature* troll = minion(1, Vec2{400, 284}, 30, "water_troll_fist");
    Creature* other = minion(1, Vec2{420, 284}, 3);
    put(*troll, {400, 284});
    put(*other, {420, 284});
    put(w0, {380, 284});
    fist_of(*troll)->step();
    EXPECT_LT(w0.hp, Player::DEFAULT_MAX_HP);
    EXPECT_EQ(w1.hp, Player::DEFAULT_MAX_HP);
    EXPECT_EQ(noting->calls.back(), "check_win");
}

TEST_F(Water, HydrationGrowsTrollsOfAnySeatAndGrowthFrom48To100LiftsTheMover26) {
    arena.seat(100, 300);
    Creature* troll = minion(1, Vec2{400, 276}, 29, "water_troll_fist", 100, 48);
    ASSERT_NE(troll->mover, nullptr);
    const int r0 = troll->mover->radius;
    const double y0 = troll->mover->pos_y;
    ASSERT_TRUE(Hydration::grow(arena.combat(), *troll));
    EXPECT_EQ(troll->creature_type_id, 30);
    EXPECT_EQ(troll->creature_hp, 200);
    EXPECT_EQ(troll->creature_max_hp, 200);
    EXPECT_EQ(troll->creature_size(), 100);
    EXPECT_EQ(troll->mover->radius, 50);
    // The mover rises by as much as its radius grows, 50 - 24 = 26, so its lower edge stays where
    // it was and does not sink into the ground.
    EXPECT_EQ(troll->mover->pos_y, y0 - (50 - r0));
    EXPECT_EQ(r0, 24);
    EXPECT_FALSE(Hydration::grow(arena.combat(), *troll)) << "type 30 grows no further";
    // The splash is put off to the deferred work, so nothing is there yet; the refused second
    // growth adds none, which leaves one in the end.
    EXPECT_TRUE(entities<WaterSplash>().empty());
    arena.combat().run_deferred();
    EXPECT_EQ(entities<WaterSplash>().size(), 1u);
}

TEST_F(Water, HydrationDrawsItsJitterPairEverySecondStepFromTheThird) {
    arena.seat(100, 300);
    Hydration h;
    Projectile* p = shot(content_record("Spells/Book of Seas/Spells/hydration"), {400, 100});
    p->game_ref = &arena.combat();
    for (int step = 1; step <= 9; ++step) {
        Pcg32 seq = sequence();
        h.tick(*p, Projectile::TICK_DELTA);
        // Both sides read from copies, so looking does not use up a draw. The next numbers differ
        // only if the tick has moved the sequence on, which happens at steps 3, 5, 7 and 9.
        const bool drew = sequence().next_u32() != seq.next_u32();
        EXPECT_EQ(drew, step >= 3 && step % 2 == 1) << step;
    }
}

// The splash lives through eight steps and is gone after the ninth, with the unit beside it at
// full hp.
TEST_F(Water, ASplashKnocksWithoutDamageOfItsOwnOnItsNinthStep) {
    Player& w = arena.seat(400, 300);
    WaterSplash::start(arena.combat(), {400, 284}, 32.0, 400.0);
    step_entities(8);
    EXPECT_EQ(entities<WaterSplash>().size(), 1u);
    step_entities();
    EXPECT_TRUE(entities<WaterSplash>().empty());
    EXPECT_EQ(w.hp, Player::DEFAULT_MAX_HP);
}

// The refused dive leaves no trace: the creature stays where it was and no splash appears, though
// the aim point is a valid one.
TEST_F(Water, ADiverThatIsNotFloatingCannotDive) {
    arena.seat(100, 300);
    Creature* lord = minion(0, Vec2{400, 284}, 31);
    const Point2 at = Point2::of(lord->position);
    cast("Spells/Book of Seas/Spells/dive", UnitRef(lord), at, {600, 200})->tick();
    EXPECT_EQ(Point2::of(lord->position), at);
    EXPECT_TRUE(entities<WaterSplash>().empty());
}

}  // namespace
}  // namespace qel::test
