/*
 * Drives minion behaviours and creature-targeted spells through a test arena and checks the shots,
 * health and terrain they leave behind. A case seats players, creates a creature for a seat, then
 * sets off its effect by starting a turn, reporting the creature dead or stepping a frame or a
 * cast. Shots thrown by a death are deferred, so those cases run the deferred queue before
 * counting them. The snowfall and vine cases copy the shared generator just before the effect and
 * replay its draws in the same order, which gives exact expected values.
 */
#include <cmath>

#include "UnitEffectsFixture.h"
#include "combat/MinionBehavior.h"
#include "core/DetMath.h"
#include "spells/SpellAngles.h"
#include "spells/cogs/SteamDragonBehavior.h"
#include "spells/frost/FrostGiantBehavior.h"
#include "spells/nature/VineBloom.h"
#include "spells/smoke/DecoyBehavior.h"

namespace qel::test {
namespace {

using Minions = UnitEffects;

// A node of another type gives null, so an ASSERT_NE on the result also checks the kind of
// behaviour.
template <class T>
T* behaviour_of(Creature& c) {
    return dynamic_cast<T*>(c.find_child(MinionBehavior::NODE_NAME));
}

// The repair is the smaller of hp + 25 and 100, but it never lowers hp and never revives: 50
// becomes 75, 90 becomes 100 even with a maximum of 200, 120 stays 120 and 0 stays 0.
TEST_F(Minions, ASteamDragonRepairsBy25NeverPast100WhateverItsMaximum) {
    arena.seat(100, 300);
    struct Case {
        int hp, max, after;
    };
    for (const Case& c : {Case{90, 100, 100}, Case{50, 100, 75}, Case{100, 100, 100}, Case{120, 200, 120},
                          Case{90, 200, 100}, Case{0, 100, 0}}) {
        Creature* d = minion(0, Vec2{300, 200}, 20, "steam_dragon_behavior");
        ASSERT_NE(behaviour_of<SteamDragonBehavior>(*d), nullptr);
        d->creature_max_hp = c.max;
        d->creature_hp = c.hp;
        arena.combat()._rearm_creature_behaviors(0);
        EXPECT_EQ(d->creature_hp, c.after) << c.hp << "/" << c.max;
        // The argument is the seat whose turn starts. A repair here would show in the 50 case as
        // 100 instead of 75.
        arena.combat()._rearm_creature_behaviors(1);
        EXPECT_EQ(d->creature_hp, c.after) << "another seat's turn start";
        arena.m.remove_creature(*d);
    }
}

TEST_F(Minions, ASteamDragonsDeathThrowsFourBitsAtTheEndOfTheTickOwnedByItsWendrel) {
    Player& owner = arena.seat(100, 300);
    Creature* d = minion(0, Vec2{300, 200}, 20, "steam_dragon_behavior");
    d->creature_hp = 0;
    const SpellPtr bit = content_record(SteamDragonBehavior::BIT_RECORD);
    ASSERT_NE(bit, nullptr);
    // Reporting the death only queues the throw; no bit may exist before run_deferred.
    arena.combat()._remove_dead_creatures({d});
    EXPECT_TRUE(shots_of(bit).empty());
    arena.combat().run_deferred();
    const std::vector<Projectile*> bits = shots_of(bit);
    ASSERT_EQ(bits.size(), 4u);
    const double v = 20.0 / 16.0;
    const Point2 want[4] = {{-v, -v}, {v, -v}, {v, v}, {-v, v}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((Point2{bits[i]->vel_x, bits[i]->vel_y}), want[i]) << i;
        // want / v is -1 or 1, so a bit starts 10 px out from the dragon on both axes: the first
        // at (290, 190).
        EXPECT_EQ(bits[i]->position, (Point2{300 + 10 * (want[i].x / v), 200 + 10 * (want[i].y / v)}));
        EXPECT_TRUE(bits[i]->owner_player == UnitRef(&owner));
        EXPECT_TRUE(active(bits[i]));
    }
}

TEST_F(Minions, AFrostGiantDropsFiftyFlakesOverOneSecondFromThreeDrawsEach) {
    arena.seat(100, 300);
    Creature* g = minion(0, Vec2{400, 200}, 21, "frost_giant_behavior");
    auto* snow = behaviour_of<FrostGiantBehavior>(*g);
    ASSERT_NE(snow, nullptr);
    const SpellPtr flake = content_record(FrostGiantBehavior::FLAKE_RECORD);
    ASSERT_NE(flake, nullptr);
    snow->frame(1.0);
    EXPECT_TRUE(shots_of(flake).empty()) << "nothing due before the owner's turn start";
    arena.combat()._rearm_creature_behaviors(0);
    // Copied before the first flake, so it yields the same draws the giant is about to take.
    Pcg32 seq = sequence();
    int frames = 0;
    while (snow->flakes_due > 0 && frames < 100) {
        snow->frame(1.0 / 60.0);
        ++frames;
    }
    // Fifty flakes at 0.02 s each take one second, or 60 frames. One more is allowed because the
    // rounded sum of frame times can fall just short of the last flake.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    const std::vector<Projectile*> flakes = shots_of(flake);
    ASSERT_EQ(flakes.size(), 50u);
    EXPECT_EQ(snow->flakes_due, 0);
    for (Projectile* f : flakes) {
        // The order of the draws matters: angle, then x, then y. x lands in 304..495 and y in
        // -192..-177. The downward speed lies between 0 and 4, so no flake rises.
        const double a = seq.next_real() * SpellAngles::TWO_PI;
        const int64_t dx = static_cast<int64_t>(seq.next_u32() % 192u) - 96;
        const int64_t dy = static_cast<int64_t>(seq.next_u32() % 16u);
        EXPECT_EQ(f->position, (Point2{400.0 + dx, -192.0 + dy}));
        EXPECT_EQ(f->vel_x, DetMath::sin(a) * 2.0);
        EXPECT_EQ(f->vel_y, 2.0 + DetMath::cos(a) * 2.0);
        EXPECT_TRUE(f->owner_player == UnitRef(g));
    }
}

TEST_F(Minions, AFrostGiantThatDiesMidSnowfallStopsAtOnceAndKeepsItsRemainder) {
    arena.seat(100, 300);
    Creature* g = minion(0, Vec2{400, 200}, 21, "frost_giant_behavior");
    auto* snow = behaviour_of<FrostGiantBehavior>(*g);
    const SpellPtr flake = content_record(FrostGiantBehavior::FLAKE_RECORD);
    arena.combat()._rearm_creature_behaviors(0);
    // 0.05 s pays for two flakes of 0.02 s and leaves 0.01 s in accum. After the death, a frame
    // clears flakes_due without adding its own time to accum.
    snow->frame(0.05);
    EXPECT_EQ(shots_of(flake).size(), 2u);
    EXPECT_NEAR(snow->accum, 0.01, 1e-12);
    g->creature_hp = 0;
    snow->frame(1.0);
    EXPECT_EQ(shots_of(flake).size(), 2u);
    EXPECT_EQ(snow->flakes_due, 0);
    EXPECT_NEAR(snow->accum, 0.01, 1e-12);
}

TEST_F(Minions, ABrineGoblinLeavesABombThatBurstsOnItsFirstStep) {
    arena.seat(100, 300);
    Creature* g = minion(0, Vec2{400, 200}, 22, "brine_goblin_behavior");
    g->creature_hp = 0;
    arena.combat()._remove_dead_creatures({g});
    arena.combat().run_deferred();
    const std::vector<Projectile*> bombs = shots_of(content_record("Spells/Book of Seas/Spells/brine_bomb"));
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(bombs[0]->position, (Point2{400, 200}));
    EXPECT_FALSE(bombs[0]->owner_player.alive());
    bombs[0]->tick();
    EXPECT_TRUE(bombs[0]->has_exploded);
}

TEST_F(Minions, VineBloomTwiceBeforeTheTurnGivesOneBurstOfTenBombsAndKillsTheTrap) {
    arena.seat(100, 300);
    Player& near = arena.seat(600, 300);
    Creature* trap = minion(0, Vec2{400, 284}, 13);
    const ObjectRef<Creature> ref(trap);
    // The second cast must not add another prime beside the first; two primes could give twenty
    // bombs at the turn start.
    for (int i = 0; i < 2; ++i) cast("Spells/Book of Nature/Spells/vine_bloom", UnitRef(trap), {400, 284})->tick();
    int primes = 0;
    for (size_t i = 0; i < trap->child_count(); ++i)
        if (trap->child(i)->name() == VineBloomPrime::NODE_NAME) ++primes;
    EXPECT_EQ(primes, 1);
    arena.combat()._rearm_creature_behaviors(1);
    EXPECT_NE(ref.get(), nullptr) << "another seat's turn start";
    Pcg32 seq = sequence();
    const size_t before = arena.combat().active_projectiles.size();
    arena.combat()._rearm_creature_behaviors(0);
    const auto& live = arena.combat().active_projectiles;
    ASSERT_EQ(live.size(), before + 10);
    for (size_t i = 0; i < 10; ++i) {
        Projectile* b = live[before + i].get();
        ASSERT_NE(b, nullptr);
        // One draw per bomb, in launch order. vel_x spans -8..8 and vel_y -10..2, so the burst
        // leans upward. Five thorns come first, then five vines.
        const double a = seq.next_real() * SpellAngles::TWO_PI;
        EXPECT_EQ(b->vel_x, DetMath::sin(a) * 8.0);
        EXPECT_EQ(b->vel_y, DetMath::cos(a) * 6.0 - 4.0);
        EXPECT_NE(b->spell->spell_name.find(i < 5 ? "Thorn" : "Vine"), std::string::npos) << b->spell->spell_name;
    }
    // The trap may already be freed or still be there at zero health; the tracked reference lets
    // the test accept both.
    EXPECT_TRUE(ref.get() == nullptr || ref->creature_hp <= 0);
    EXPECT_EQ(near.hp, Player::DEFAULT_MAX_HP);
}

TEST_F(Minions, AnImpsBanishmentDigsUnderItAndLeavesAsADeadMinion) {
    arena.seat(100, 300);
    Creature* imp = minion(0, Vec2{400, 284}, Combat::IMP_CREATURE_TYPE);
    const ObjectRef<Creature> ref(imp);
    cast("Spells/Book of Arcane/Spells/imp_banishment", UnitRef(imp), {400, 284})->tick();
    EXPECT_TRUE(ref.get() == nullptr || ref->is_being_freed());
    EXPECT_FALSE(arena.m.terrain()->is_solid(400, 302));
    EXPECT_EQ(noting->digs.back(), 21.0);
}

TEST_F(Minions, AnAssassinStartsVanishedForTwoOwnerTurns) {
    arena.seat(100, 300);
    Creature* a = minion(0, Vec2{300, 284}, 40, "assassin_behavior");
    ASSERT_EQ(arena.ports.smoke.vanished.size(), 1u);
    EXPECT_EQ(arena.ports.smoke.vanished[0], (std::pair<uint64_t, int>{a->unit_id(), 2}));
}

TEST_F(Minions, ADecoyStandsForItsWendrelOnlyWhileThatWendrelExists) {
    Player& w = arena.seat(100, 300);
    w.facing_right = false;
    Creature* d = minion(0, Vec2{300, 284}, 41, "decoy_behavior");
    EXPECT_EQ(d->get_tag(DecoyBehavior::TAG, -1), 0);
    EXPECT_FALSE(d->facing_right);
    auto* b = dynamic_cast<DecoyBehavior*>(d->find_child(MinionBehavior::NODE_NAME));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mirror(false), 1.0);
    EXPECT_EQ(b->mirror(true), -1.0);
    // Seat 3 has no player: the creature is still made, but carries no tag.
    Creature* orphan = minion(3, Vec2{400, 284}, 41, "decoy_behavior");
    ASSERT_NE(orphan, nullptr);
    EXPECT_FALSE(orphan->has_tag(DecoyBehavior::TAG));
}

TEST(DecoyPose, WholeOffsetsWithShiftsTowardMinusInfinity) {
    using P = DecoyBehavior;
    using O = DecoyBehavior::Offset;
    EXPECT_EQ(P::pose(0.0, true), (P::Pose{O{4, 0}, O{-4, 0}, O{0, -8}, O{0, 0}}));
    EXPECT_EQ(P::pose(2.0, true), (P::Pose{O{-2, 1}, O{2, -1}, O{7, 0}, O{-7, -3}}));
    EXPECT_EQ(P::pose(2.0, false), (P::Pose{O{-2, 0}, O{2, 0}, O{7, 0}, O{-7, 0}}));
    struct Case {
        double vel_y;
        int hands_y, feet_y;
    };
    // Hands move with the vertical speed and feet against it, by the same whole amount. A slow 0.2
    // already counts as 1, and a speed of 5 gives 4 in either direction.
    for (const Case& c : {Case{0.2, 1, -1}, Case{-5.0, -4, 4}, Case{5.0, 4, -4}, Case{0.0, 0, 0}}) {
        const P::Pose air = P::air_pose(2.0, c.vel_y);
        EXPECT_EQ(air[P::STAFF].y, c.hands_y) << c.vel_y;
        EXPECT_EQ(air[P::GLOVE].y, c.hands_y) << c.vel_y;
        EXPECT_EQ(air[P::BACK].y, c.feet_y) << c.vel_y;
        EXPECT_EQ(air[P::FRONT].y, c.feet_y) << c.vel_y;
    }
}

}  // namespace
}  // namespace qel::test
