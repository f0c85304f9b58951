/*
 * Checks how bursting shots throw their children: how many, in what order, how fast and with how
 * many random draws. A burst only queues its children, and running the deferred work at the end of
 * the step creates them. The tests therefore take a copy of the combat's random sequence just
 * before that point and replay it to predict each child's velocity exactly. One draw too many or
 * too few, or children made in another order, shifts the values after it and fails the comparison.
 */
#include <cmath>

#include "core/DetMath.h"
#include "spells/SpellAngles.h"
#include "spells/frost/FrostBurst.h"
#include "spells/frost/SnowballBehavior.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

const std::string FROST = "Spells/Book of Frost/Spells/";

struct BurstCase {
    std::string behaviour;
    std::string child;
    int count;
    double speed;
};

class BurstChildren : public SpellsTest {
protected:
    // A copy, so the behaviour name is not written into the record that blast_spell hands out.
    // Apart from the name, the parents are alike, and differences in the children come from the
    // behaviour.
    SpellPtr parent_record(const std::string& behaviour) {
        auto s = std::make_shared<Spell>(*blast_spell(0, 10.0));
        s->behavior_script.name = behaviour;
        return s;
    }
};

TEST_F(BurstChildren, EachBurstThrowsItsChildrenAtTheEndOfTheStepWithOneDrawApiece) {
    for (const BurstCase& c : {BurstCase{"frost_arrow_behavior", "frost_shard", 15, 8.0},
                               BurstCase{"sylph_arrow_behavior", "frost_shard", 2, 4.0},
                               BurstCase{"ice_ball_behavior", "ice_ball_fragment", 10, 2.0},
                               BurstCase{"ice_bomb_ball_behavior", "ice_ball_fragment", 4, 2.0},
                               BurstCase{"frost_dragon_breath_behavior", "ice_ball_fragment", 15, 4.0}}) {
        SCOPED_TRACE(c.behaviour);
        const SpellPtr child = content_record(FROST + c.child);
        ASSERT_NE(child, nullptr);
        // Several rows share a child record, so children of earlier rows may still be flying. New
        // shots join at the end, and only those from this index on are checked.
        const size_t before = shots_of(child).size();
        Projectile* p = shot(parent_record(c.behaviour), {200, 100});
        ASSERT_NE(p->behavior_node, nullptr);
        p->_explode();
        EXPECT_EQ(shots_of(child).size(), before) << "children wait for the end of the step";
        // The sequence is handed out as a copy, so drawing from it here does not disturb the
        // combat's own. It must be taken before run_deferred, which uses up the same numbers.
        Pcg32 draws = sequence();
        arena.combat().run_deferred();
        const std::vector<Projectile*> kids = shots_of(child);
        ASSERT_EQ(kids.size(), before + c.count);
        for (size_t i = before; i < kids.size(); ++i) {
            // One draw gives the whole direction. Sine goes to x and cosine to y, so an angle of 0
            // points straight down and a quarter turn points right.
            const double a = draws.next_real() * SpellAngles::TWO_PI;
            EXPECT_EQ(kids[i]->vel_x, DetMath::sin(a) * c.speed);
            EXPECT_EQ(kids[i]->vel_y, DetMath::cos(a) * c.speed);
            EXPECT_EQ(kids[i]->position, (Point2{200, 100}));
            EXPECT_EQ(kids[i]->caster_kill_count, 0);
            EXPECT_TRUE(active(kids[i]));
        }
        arena.combat().frame_step();
    }
}

TEST_F(BurstChildren, TheIceBombThrowsFiveHeavyThenFourSmallInNineDraws) {
    const SpellPtr heavy = content_record(FROST + "ice_ball_fragment_icebomb");
    const SpellPtr small = content_record(FROST + "ice_ball_fragment");
    Projectile* p = shot(parent_record("ice_bomb_behavior"), {300, 120});
    p->_explode();
    Pcg32 draws = sequence();
    arena.combat().run_deferred();
    const std::vector<Projectile*> all = arena.combat().shots();
    std::vector<Projectile*> kids;
    // The list holds every shot in the arena, so it is filtered to the two child records. The
    // order of creation is kept and the test below depends on it.
    for (Projectile* k : all)
        if (k->spell == heavy || k->spell == small) kids.push_back(k);
    ASSERT_EQ(kids.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        const bool big = i < 5;
        EXPECT_EQ(kids[i]->spell, big ? heavy : small) << i;
        // Both groups draw from one running sequence, so the small fragments get draws six to
        // nine. Throwing them first would change all nine angles.
        const double a = draws.next_real() * SpellAngles::TWO_PI;
        const double speed = big ? 8.0 : 2.0;
        EXPECT_EQ(kids[i]->vel_x, DetMath::sin(a) * speed) << i;
        // A heavy fragment's vertical speed is flattened to 8 * 0.75 = 6 and lifted by 4, which
        // puts it between -10 and 2: most go up, and none falls faster than 2. The small ones fly
        // evenly in all directions at 2.
        EXPECT_EQ(kids[i]->vel_y, big ? DetMath::cos(a) * 8.0 * 0.75 - 4.0 : DetMath::cos(a) * 2.0) << i;
    }
}

TEST_F(BurstChildren, NoGameOrNoRecordThrowsNothingAndTheOwnerIsHandedOn) {
    const SpellPtr shard = content_record(FROST + "frost_shard");
    // A missing game and a missing record are both turned away before anything is queued, so the
    // pending count stays 0.
    FrostBurst::burst(nullptr, {10, 10}, shard, 5, 8.0, nullptr, {});
    FrostBurst::burst(&arena.combat(), {10, 10}, nullptr, 5, 8.0, nullptr, {});
    EXPECT_EQ(arena.combat().deferred_pending(), 0u);

    Player& caster = arena.seat(100, 300);
    FrostBurst::burst(&arena.combat(), {10, 10}, shard, 2, 8.0, nullptr, UnitRef(&caster));
    arena.combat().run_deferred();
    const std::vector<Projectile*> kids = shots_of(shard);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_TRUE(kids[0]->owner_player.same(UnitRef(&caster)));
}

TEST_F(BurstChildren, AHotfixedCountIsBounded) {
    const SpellPtr shard = content_record(FROST + "frost_shard");
    // The count can come from data, so it is cut to MAX_COUNT before any child is made.
    FrostBurst::burst(&arena.combat(), {10, 10}, shard, 1000000, 8.0, nullptr, {});
    arena.combat().run_deferred();
    EXPECT_EQ(shots_of(shard).size(), static_cast<size_t>(FrostBurst::MAX_COUNT));
}

TEST_F(BurstChildren, TheFlameBreathThrowsAFixedRingThatMayStick) {
    const SpellPtr drop = content_record("Spells/Book of Flame/Spells/napalm_drop");
    Projectile* p = shot(parent_record("flame_dragon_breath_behavior"), {250, 80});
    p->_explode();
    // Reads the next number from a copy. Finding the same number after the burst proves that the
    // combat's sequence has not advanced.
    const uint64_t before = sequence().next_u32();
    arena.combat().run_deferred();
    EXPECT_EQ(sequence().next_u32(), before) << "the ring draws nothing";
    const std::vector<Projectile*> kids = shots_of(drop);
    ASSERT_EQ(kids.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        // The angles are fixed at 360 / 15 = 24 degrees apart, with the first child at angle 0.
        const double a = SpellAngles::TWO_PI * i / 15;
        EXPECT_EQ(kids[i]->vel_x, DetMath::sin(a) * 4.0);
        // The ring is squashed and lifted: between 2 - 4 = -2 and -2 - 4 = -6, so every drop
        // starts upward.
        EXPECT_EQ(kids[i]->vel_y, DetMath::cos(a) * 2.0 - 4.0);
        EXPECT_TRUE(kids[i]->owner_player.empty());
    }
}

TEST_F(BurstChildren, ScatterRockAndDisruptionThrowFromTheirOwnRules) {
    const SpellPtr pebble = content_record("Spells/Book of Stone/Spells/pebble");
    const SpellPtr frag = content_record("Spells/Book of Stone/Spells/disruption_fragment");
    Player& caster = arena.seat(100, 300);
    shot(parent_record("scatter_rock_behavior"), {200, 100}, {}, UnitRef(&caster))->_explode();
    shot(parent_record("disruption_behavior"), {200, 100}, {}, UnitRef(&caster))->_explode();
    // Both bursts are queued by now and run in the order they were queued: the seven pebbles take
    // the first seven draws and the five fragments the next five.
    Pcg32 draws = sequence();
    arena.combat().run_deferred();
    const std::vector<Projectile*> pebbles = shots_of(pebble);
    const std::vector<Projectile*> frags = shots_of(frag);
    ASSERT_EQ(pebbles.size(), 7u);
    ASSERT_EQ(frags.size(), 5u);
    for (Projectile* k : pebbles) {
        const double a = draws.next_real() * SpellAngles::TWO_PI;
        EXPECT_EQ(k->vel_x, DetMath::sin(a) * 8.0);
        EXPECT_EQ(k->vel_y, DetMath::cos(a) * 8.0);
        EXPECT_TRUE(k->owner_player.same(UnitRef(&caster)));
    }
    for (Projectile* k : frags) {
        const double a = draws.next_real() * SpellAngles::TWO_PI;
        EXPECT_DOUBLE_EQ(k->vel_x, 4.0 * DetMath::sin(a));
        EXPECT_DOUBLE_EQ(k->vel_y, 2.0 * DetMath::cos(a) - 3.0);
        // A fragment does not start at the blast but 64 px out along its own angle, so one draw
        // sets both place and velocity. At angle 0 it starts at (200, 164) with a vertical speed
        // of 2 - 3 = -1.
        EXPECT_NEAR(k->position.x, 200 + 64 * DetMath::sin(a), 1e-9);
        EXPECT_NEAR(k->position.y, 100 + 64 * DetMath::cos(a), 1e-9);
    }
}

TEST_F(BurstChildren, TheSnowballBurstsOnItsFiftiethStepIntoFortyFiveFlakes) {
    const SpellPtr record = content_record(FROST + "snowball");
    ASSERT_NE(record, nullptr);
    // The record names no count, so the 45 flakes below must come from the behaviour.
    ASSERT_EQ(record->secondary_count, 0);
    auto still = std::make_shared<Spell>(*record);
    still->behavior_owns_movement = true;  // keeps it in the air, at rest
    Projectile* p = shot(still, {400, 50});
    auto* b = dynamic_cast<SnowballBehavior*>(p->behavior_node.get());
    ASSERT_NE(b, nullptr);
    int steps = 0;
    while (!p->has_exploded && steps < 200) {
        p->tick();
        ++steps;
    }
    EXPECT_EQ(steps, 50);
    Pcg32 draws = sequence();
    arena.combat().run_deferred();
    const std::vector<Projectile*> flakes = shots_of(record->secondary_spell);
    ASSERT_EQ(flakes.size(), 45u);
    for (Projectile* k : flakes) {
        const double a = draws.next_real() * SpellAngles::TWO_PI;
        // Each flake takes two draws, the angle first and then the speed. The remainder 0 to 127
        // over 16 gives speeds from 0 to 7.9375 in sixteenths, so a flake may also start at rest.
        const double s = static_cast<double>(draws.next_u32() % 128u) / 16.0;
        EXPECT_EQ(k->vel_x, DetMath::sin(a) * s);
        EXPECT_EQ(k->vel_y, DetMath::cos(a) * s);
        EXPECT_LE(std::hypot(k->vel_x, k->vel_y), 7.9375 + 1e-12);
    }
}

TEST_F(BurstChildren, ABreathWaitsAtTheMouthForTwentySteps) {
    auto rec = parent_record("frost_dragon_breath_behavior");
    Projectile* p = shot(rec, {300, 100}, {3.0, -2.0});
    std::vector<Point2> ends;
    for (int i = 0; i < 21; ++i) {
        p->tick();
        ends.push_back(p->position);
    }
    // Entries 0 to 18 are steps 1 to 19. The shot sits a quarter pixel below its start, and that
    // offset does not add up from step to step.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(ends[i], (Point2{300, 100.25})) << i;
    // Step 20 is the first to use the shot's own speed: 300 + 3 = 303.
    EXPECT_EQ(ends[19].x, 303.0);
    EXPECT_NE(ends[20], ends[19]);
}

}  // namespace
}  // namespace qel::test
