/*
 * Checks carriers, shots that stop in place and release a stream of child shots on fixed steps
 * until their window closes or their caster is hurt. The fixture connects to each carrier's spawn
 * signal and records the children together with the carrier's own step, so a test compares the
 * whole schedule at once. Spread is checked by copying the random sequence just before the step
 * that fires. Both lists are shared by the carriers of one test and must be cleared between cases.
 */
#include "spells/arcane/ArcaneArrowCarrier.h"
#include "SpellsFixture.h"
#include "units/CreatureFixture.h"

namespace qel::test {
namespace {

class Carriers : public SpellsTest {
protected:
    SpellPtr carrier_record(const std::string& behaviour) {
        auto s = std::make_shared<Spell>(*blast_spell(10, 10.0));
        s->behavior_script.name = behaviour;
        s->behavior_owns_movement = true;
        s->secondary_spell = child;
        return s;
    }
    Projectile* carrier(const std::string& behaviour, Point2 v, UnitRef owner = {}) {
        Projectile* p = shot(carrier_record(behaviour), {300, 100}, v, owner);
        p->child_projectile_spawned.connect([this, p](Projectile* k) {
            // tick_count still holds the finished steps when a child appears, so adding 1 gives
            // the running step, counted from 1 as run() does.
            ages.push_back(static_cast<int>(p->tick_count) + 1);
            kids.push_back(k);
        });
        return p;
    }
    // Steps the carrier until it ends; the step count at which it ended.
    int run(Projectile* p, int limit = 200) {
        // Counts from its own call, not from the carrier's birth, and gives -1 if the carrier
        // outlives the limit.
        for (int i = 1; i <= limit; ++i) {
            p->tick();
            if (p->has_exploded) return i;
        }
        return -1;
    }
    SpellPtr child = blast_spell(5, 5.0);
    std::vector<int> ages;
    std::vector<Projectile*> kids;
};

struct StartCase {
    int start_age;
    std::vector<int> arrow_steps;  // own steps at which the arrows leave
    int ends_at;
};

TEST_F(Carriers, TheArcaneCarrierStreamsFromItsStartAge) {
    // The stream ends on step 21 minus the start age, and an arrow leaves on every fifth step
    // before that. An age of -10 lengthens it to 31 steps and six arrows, while 20 ends it on the
    // first step with none.
    for (const StartCase& c : {StartCase{0, {5, 10, 15, 20}, 21}, StartCase{5, {5, 10, 15}, 16},
                               StartCase{-10, {5, 10, 15, 20, 25, 30}, 31}, StartCase{20, {}, 1}}) {
        ages.clear();
        kids.clear();
        Projectile* p = carrier("arcane_arrow_carrier", {0, -16});
        // Set before the first tick, since the schedule is counted from it.
        dynamic_cast<ArcaneArrowCarrier*>(p->behavior_node.get())->start_age = c.start_age;
        EXPECT_EQ(run(p), c.ends_at) << c.start_age;
        EXPECT_EQ(ages, c.arrow_steps) << c.start_age;
        EXPECT_FALSE(p->due_free() && !p->has_exploded);
        for (Projectile* k : kids) {
            // Half the shot's -16 is -8, and the spread adds at most 32 / 16 = 2 either way.
            EXPECT_GE(k->vel_y, -8.0 - 2.0);
            EXPECT_LE(k->vel_y, -8.0 + 2.0);
        }
    }
}

TEST_F(Carriers, ArrowsCarryHalfTheShotPlusTheSpreadDrawnXThenY) {
    Projectile* p = carrier("arcane_arrow_carrier", {4, -16});
    for (int i = 0; i < 4; ++i) p->tick();
    Pcg32 draws = sequence();
    p->tick();
    ASSERT_EQ(kids.size(), 1u);
    // The remainder 0 to 64 becomes -32 to 32, hence -2 to 2 in sixteenths. The cast to int comes
    // before the subtraction because an unsigned value would wrap instead of going negative.
    const double x = (static_cast<int>(draws.next_u32() % 65u) - 32) / 16.0;
    const double y = (static_cast<int>(draws.next_u32() % 65u) - 32) / 16.0;
    EXPECT_EQ(kids[0]->vel_x, 2.0 + x);
    EXPECT_EQ(kids[0]->vel_y, -8.0 + y);
    // The carrier stands still, yet its arrows carry half its launch velocity, so the behaviour
    // must keep that velocity apart from the shot's own.
    EXPECT_EQ(p->vel_x, 0.0);
    EXPECT_EQ(p->position, (Point2{300, 100})) << "it stays where it stopped";
}

TEST_F(Carriers, ACasterHitEndsTheStreamBeforeTheDueArrowButHealingDoesNot) {
    Player& caster = arena.seat(200, 300);
    Projectile* p = carrier("arcane_arrow_carrier", {0, -16}, UnitRef(&caster));
    for (int i = 0; i < 4; ++i) p->tick();
    caster.hp += 10;
    p->tick();
    EXPECT_EQ(kids.size(), 1u) << "healing moves no baseline";
    caster.hp -= 10;
    for (int i = 0; i < 5; ++i) p->tick();
    EXPECT_EQ(kids.size(), 2u) << "back at the baseline is not hit";
    for (int i = 0; i < 4; ++i) p->tick();
    // Fourteen steps have run and the third arrow is due on the 15th. The health test comes before
    // the arrow, so the count stays at two.
    caster.hp -= 1;
    p->tick();
    EXPECT_TRUE(p->has_exploded) << "one point below ends it on the step its arrow was due";
    EXPECT_EQ(kids.size(), 2u);
}

TEST_F(Carriers, TheMembersStreamTheirOwnCounts) {
    struct Member {
        const char* name;
        size_t children;
    };
    for (const Member m : {Member{"napalm_launcher", 12},
                           {"sylph_arrow_carrier", 3},
                           {"brine_bolt_behavior", 12},
                           {"pebble_shot_carrier", 10},
                           {"zombie_breath_behavior", 3}}) {
        // Cleared for each member, so after the loop the ages left are those of the last one, the
        // breath.
        kids.clear();
        ages.clear();
        run(carrier(m.name, {6, 0}));
        EXPECT_EQ(kids.size(), m.children) << m.name;
    }
    EXPECT_EQ(ages, (std::vector<int>{25, 30, 35})) << "the breath's last three";
}

TEST_F(Carriers, ASylphCarrierAtRestShootsRightAtTwelve) {
    Projectile* p = carrier("sylph_arrow_carrier", {0, 0});
    for (int i = 0; i < 4; ++i) p->tick();
    Pcg32 draws = sequence();
    p->tick();
    ASSERT_EQ(kids.size(), 1u);
    // With no velocity to take a direction from, the arrow goes right at 12, give or take 15 / 16,
    // so between 11.0625 and 12.9375.
    EXPECT_EQ(kids[0]->vel_x, 12.0 + (static_cast<int>(draws.next_u32() % 31u) - 15) / 16.0);
    EXPECT_EQ(kids[0]->caster_kill_count, 0);
}

TEST_F(Carriers, ABreathingMinionHurtEarlyStillBreathes) {
    Creature* zombie = arena.m.summon(minion_spell("Zombie", 20, 60, 32), 0, Vec2{300, 250});
    Projectile* p = carrier("zombie_breath_behavior", {5, 0}, UnitRef(zombie));
    for (int i = 0; i < 10; ++i) p->tick();
    // The hit lands on step 10, before the first breath is due on step 25. The arcane carrier's
    // rule that a hurt caster ends the stream does not hold here.
    zombie->set_hp(zombie->creature_hp - 20);
    run(p);
    EXPECT_EQ(kids.size(), 3u);
}

TEST_F(Carriers, TheNapalmGlobsSpareTheirCasterFiveSteps) {
    Projectile* p = carrier("napalm_launcher", {6, 0});
    for (int i = 0; i < 5; ++i) p->tick();
    ASSERT_EQ(kids.size(), 1u);
    // The grace is kept in seconds: five steps of 0.02 s are 0.1.
    EXPECT_DOUBLE_EQ(kids[0]->owner_grace_timer, 0.1);
    // Five steps ran before this call, so it ends on its 61st step, one past the window. Globs on
    // steps 5 to 60 make the twelve counted above.
    EXPECT_EQ(run(p), 56) << "window 60 without familiars";
}

}  // namespace
}  // namespace qel::test
