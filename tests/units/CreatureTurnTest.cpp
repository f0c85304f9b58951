/*
 * Takes one minion through its turn: picking a spell, charging, firing, walking, jumping, aiming
 * and ending. Turn puts the minion in a small world, and the tests steer it by key samples and
 * commands fed to the match tick, or by direct calls whose effect the next ticks show. Tests that
 * press keys first call select or start_turn, so that the input reaches this minion. The last test
 * checks that a tick reports itself to the profiler.
 */
#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "core/SimProfile.h"
#include "units/CreatureFixture.h"

namespace qel {

using test::minion_spell;
using test::MinionWorld;
using test::Sample;

namespace {

// A walker is dropped from y = 150 and settled, so tests begin with it standing; a flier is left
// at y = 120, since settling waits for ground.
struct Turn : MinionWorld {
    explicit Turn(int type = 1, bool flying = false, SpellList book = {})
        : MinionWorld(test::flat_arena(400, 300, 200), std::move(book)) {
        SpellPtr s = minion_spell("Summon Dwarf", type);
        s->creature_is_flying = flying;
        c = make(s, Vec2{200.0f, flying ? 120.0f : 150.0f});
        if (!flying) settle(c);
    }
    Creature* c = nullptr;
};

}  // namespace

TEST(CreatureTurn, ChargeIsRepeatedAdditionClampedAtEveryStep) {
    Creature c("Creature", NullLookPorts::creature_look());
    struct Case {
        int64_t n;
        double power;
    };
    // Strength starts at 200 and gains 1000 / 120 per count, so 1 gives 208.33 and 120 reaches the
    // cap of 1200. The comparison is exact, so a formula that differs from repeated addition in
    // the last bit fails. A negative count adds nothing, and 2^40 must not be looped to its end.
    for (const Case& k : {Case{0, 200.0}, Case{120, 1200.0}, Case{500, 1200.0}, Case{-2, 200.0},
                          Case{int64_t{1} << 40, 1200.0}, Case{1, 208.33333333333334}}) {
        EXPECT_EQ(c.charge_power(k.n), k.power) << k.n;
    }
}

TEST(CreatureTurn, CastCommandFiresFromTheCentrePlusTheLaunchDistance) {
    Turn t;
    t.m.select(t.c);
    ASSERT_TRUE(t.m.pick_spell_for(*t.c, test::plain_spell(1)));
    t.run(1);
    const Vec2 at = t.c->position;
    // The command holds the target x, y and the charge count: 100 pixels to the right gives
    // direction (1, 0), and 120 gives full strength.
    t.m.tick(Sample().command("cast", nlohmann::json::array({at.x + 100.0, at.y, 120})));
    ASSERT_EQ(t.m.shots.size(), 1u);
    EXPECT_EQ(t.m.shots[0].power, 1200.0);
    EXPECT_EQ(t.m.shots[0].direction, (Vec2{1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(t.m.shots[0].start.x, at.x + 10.0f);
    EXPECT_EQ(t.c->phase, Creature::Phase::MOVE);
}

TEST(CreatureTurn, FixedStrengthIgnoresTheCastCommandAndFiresOnAClickAtFullPower) {
    Turn t;
    t.m.select(t.c);
    SpellPtr bolt = test::plain_spell(2);
    bolt->spell_category = SpellCategory::BOLT;
    ASSERT_TRUE(t.m.pick_spell_for(*t.c, bolt));
    // A bolt has one fixed strength, so the command with its charge of 50 must fire nothing.
    t.c->cast_command(Vec2{0.0f, 0.0f}, 50);
    EXPECT_TRUE(t.m.shots.empty());
    t.m.tick(Sample().press("fire").at(300, 100));
    ASSERT_EQ(t.m.shots.size(), 1u);
    EXPECT_EQ(t.m.shots[0].power, 1200.0);
}

TEST(CreatureTurn, AStunnedMinionStaysPutDropsItsIntentAndStillFires) {
    Turn t;
    t.m.select(t.c);
    t.c->set_stunned(true);
    const double x0 = t.c->mover->pos_x;
    t.run(20, Sample().hold("move_right"));
    t.m.tick(Sample().press("high_jump").press("turn_around"));
    EXPECT_EQ(t.c->mover->pos_x, x0);
    EXPECT_TRUE(t.c->facing_right);
    EXPECT_FALSE(t.c->is_jumping);
    // An intent given during the stun is wiped by the next tick rather than kept for later.
    t.c->set_move_intent(1.0);
    t.run(1);
    EXPECT_EQ(t.c->move_intent(), 0.0);
    EXPECT_EQ(t.c->mover->pos_x, x0);
    ASSERT_TRUE(t.m.pick_spell_for(*t.c, test::plain_spell(1)));
    t.m.tick(Sample().command("cast", nlohmann::json::array({0.0, 0.0, 10})));
    EXPECT_EQ(t.m.shots.size(), 1u);
}

TEST(CreatureTurn, AFlierEntersAimAndStopsDeadAJumperLandsFirst) {
    Turn flier(4, true);
    flier.c->mover->vel_x = 3.0;
    flier.c->mover->vel_y = -2.0;
    flier.c->is_jumping = true;
    EXPECT_TRUE(flier.c->enter_aim_mode());
    EXPECT_EQ(flier.c->mover->vel_x, 0.0);
    EXPECT_EQ(flier.c->mover->vel_y, 0.0);
    EXPECT_EQ(flier.c->phase, Creature::Phase::AIM);

    Turn jumper;
    jumper.m.select(jumper.c);
    jumper.m.tick(Sample().press("high_jump"));
    jumper.run(2);
    ASSERT_TRUE(jumper.c->is_jumping);
    ASSERT_FALSE(jumper.c->mover->on_ground);
    // In the air a walker's request is refused and the phase stays MOVE; it has to be asked again
    // after landing.
    EXPECT_FALSE(jumper.c->enter_aim_mode());
    EXPECT_EQ(jumper.c->phase, Creature::Phase::MOVE);
    jumper.settle(jumper.c);
    EXPECT_TRUE(jumper.c->enter_aim_mode());
}

TEST(CreatureTurn, AnIntentWalksForThreeMatchTicksAndLapsesOnTheFourth) {
    Turn t;
    t.c->set_move_intent(1.0);
    const double x0 = t.c->mover->pos_x;
    // One intent lasts three ticks, so a caller that wants a longer walk must renew it.
    for (int k = 1; k <= 3; ++k) {
        t.run(1);
        EXPECT_NE(t.c->move_intent(), 0.0) << k;
        EXPECT_TRUE(t.c->mover->_walking) << k;
    }
    EXPECT_GT(t.c->mover->pos_x, x0);
    t.run(1);
    EXPECT_EQ(t.c->move_intent(), 0.0);
    EXPECT_FALSE(t.c->mover->_walking);
}

TEST(CreatureTurn, AnIntentIsKeptInTheAirAndWalksAgainOnLanding) {
    Turn t;
    t.c->mover->jump(0.0, 4.0);
    t.c->set_move_intent(-1.0);
    t.run(1);
    ASSERT_FALSE(t.c->mover->on_ground);
    const double x_air = t.c->mover->pos_x;
    int guard = 0;
    while (!t.c->mover->on_ground && guard++ < 200) {
        // Renewed each tick, or it would lapse in flight. The jump had no sideways speed, so x
        // holds until the landing tick, which is left out of the check because walking may resume
        // in it.
        t.c->set_move_intent(-1.0);
        t.run(1);
        if (!t.c->mover->on_ground) {
            EXPECT_EQ(t.c->mover->pos_x, x_air);
        }
    }
    ASSERT_TRUE(t.c->mover->on_ground);
    t.c->set_move_intent(-1.0);
    t.run(10);
    EXPECT_EQ(t.c->move_intent(), 0.0);
    EXPECT_LT(t.c->mover->pos_x, x_air);
    EXPECT_FALSE(t.c->facing_right);
}

TEST(CreatureTurn, TheMonkeyHopsAndTheFrostSpriteBoostsIt) {
    Turn t(CreatureTypes::MONKEY, false, test::whole_book(48));
    EXPECT_EQ(t.c->_get_jump_velocities(1), (Vec2{0.0f, 2.0f}));
    EXPECT_EQ(t.c->_get_jump_velocities(0), (Vec2{0.0f, 2.0f}));
    // Undeath swaps the hop of (0, 2) for (1, 8), until zombie_monkeys_on brings the hop back.
    t.c->is_undead = true;
    EXPECT_EQ(t.c->_get_jump_velocities(1), (Vec2{1.0f, 8.0f}));
    t.m.zombie_monkeys_on = true;
    EXPECT_EQ(t.c->_get_jump_velocities(0), (Vec2{0.0f, 2.0f}));
    t.m.make_familiars();
    // To the hop of (0, 2) the charged familiar adds (0.25, 0.5) for argument 1 and (0.5, 0.5) for
    // argument 0.
    ASSERT_TRUE(t.m.familiars()->do_charge(*t.m.player(0)));
    EXPECT_EQ(t.c->_get_jump_velocities(1), (Vec2{0.25f, 2.5f}));
    EXPECT_EQ(t.c->_get_jump_velocities(0), (Vec2{0.5f, 2.5f}));
    t.c->creature_type_id = CreatureTypes::SYLPH;
    EXPECT_EQ(t.c->_get_jump_velocities(1), (Vec2{1.25f, 9.75f}));
}

TEST(CreatureTurn, JumpsUseTheKindsVelocitiesSignedByFacing) {
    Turn t(CreatureTypes::DWARF);
    t.m.select(t.c);
    t.m.tick(Sample().press("turn_around"));
    ASSERT_FALSE(t.c->facing_right);
    t.m.tick(Sample().press("long_jump").press("high_jump"));
    EXPECT_TRUE(t.c->is_jumping);
    // The high jump wins: (1, 4), to the left.
    EXPECT_EQ(t.c->mover->vel_x, -1.0);
}

TEST(CreatureTurn, OutsideMoveAndAimTheActiveMinionOnlyStopsWalking) {
    Turn t;
    t.m.select(t.c);
    t.run(5, Sample().hold("move_right"));
    EXPECT_TRUE(t.c->mover->_walking);
    // The key is still held in the new phase, so what stops the walk is the phase.
    t.m.phase = TurnPhase::FIRE;
    t.run(1, Sample().hold("move_right"));
    EXPECT_FALSE(t.c->mover->_walking);
}

TEST(CreatureTurn, StartAndEndTurnAndCancel) {
    Turn t;
    t.c->mover->frozen = true;
    t.c->start_turn();
    EXPECT_TRUE(t.c->is_active);
    EXPECT_FALSE(t.c->mover->frozen);
    ASSERT_TRUE(t.m.pick_spell_for(*t.c, test::plain_spell(1)));
    EXPECT_EQ(t.c->power, 200.0);
    t.m.tick(Sample().press("cancel_aim"));
    EXPECT_EQ(t.m.minion_aim_cancels, 1);
    EXPECT_EQ(t.c->phase, Creature::Phase::MOVE);
    // A new pick brings the aim back, so that end_turn is seen to drop it by itself.
    ASSERT_TRUE(t.m.pick_spell_for(*t.c, test::plain_spell(1)));
    t.c->end_turn();
    EXPECT_FALSE(t.c->is_active);
    EXPECT_EQ(t.c->phase, Creature::Phase::MOVE);
}

}  // namespace qel

namespace qel {

namespace {

class Booked : public SimProfile::Sink {
public:
    bool on() const override { return true; }
    void add(std::string_view label, int64_t since) override {
        labels.emplace_back(label);
        ok = ok && since >= 0;
    }
    std::vector<std::string> labels;
    bool ok = true;
};

}  // namespace

TEST(CreatureTurn, TheTickIsBookedUnderMinionsWhenTheProfilerRuns) {
    MinionWorld w;
    Creature* c = w.make(minion_spell("Summon Dwarf", 1), Vec2{200.0f, 150.0f});
    Booked sink;
    // The sink is a local installed by pointer, so it must be taken out again before the test
    // leaves. The creature is ticked directly so that just its own label is booked.
    SimProfile::install(&sink);
    c->tick();
    SimProfile::install(nullptr);
    EXPECT_EQ(sink.labels, (std::vector<std::string>{"minions"}));
    EXPECT_TRUE(sink.ok);
}

}  // namespace qel
