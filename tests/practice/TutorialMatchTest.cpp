// Lessons played headless from scripted samples.

#include <gtest/gtest.h>

#include "PracticeRig.h"
#include "practice/PracticeTarget.h"
#include "units/Player.h"

namespace qel {
namespace {

using test::PracticeRig;

// progress_dir is static and shared by all tests in the process. Each test gets a directory under
// its own name, emptied first, so that unlocked() never reads progress left by another test or an
// earlier run.
class LessonMatch : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "practice" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // remove_all on a path that does not exist is no error, so the first run passes here too.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Tutorial::progress_dir = dir;
    }
    void TearDown() override { Tutorial::progress_dir.clear(); }
    std::filesystem::path dir;
};

// Gives the index of the first slot holding the spell, because the "spell" command takes a slot
// and not a spell id. Empty slots are passed over; -1 means no panel yet or no such spell.
int slot_of(const Game& g, int spell_id) {
    if (!g.state().spell_panel) return -1;
    for (size_t i = 0; i < g.state().spell_panel->spells.size(); ++i)
        if (g.state().spell_panel->spells[i] && g.state().spell_panel->spells[i]->spell_id == spell_id)
            return static_cast<int>(i);
    return -1;
}

// A failed ASSERT leaves only this helper: the test is marked as failed, but its caller runs on.
// The hp is merely set to 0 here, and the lesson notices the death in a later tick.
void kill(Creature* c) {
    ASSERT_NE(c, nullptr);
    c->set_hp(0);
}

TEST_F(LessonMatch, SetUpFieldsTheTargetsAndHidesTheSecondSeat) {
    PracticeRig r = test::lesson_rig(0);
    ASSERT_TRUE(r.begin());
    Tutorial& t = *r.lesson();
    Game& g = r.g();
    // The second seat still exists, since it owns the targets below, but it is dead and parked far
    // to the left at x -4000.
    EXPECT_TRUE(g.player_dead(1));
    EXPECT_FLOAT_EQ(g.player(1)->position.x, -4000.0f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t.unit_alive(i)) << i;
        EXPECT_EQ(t.units[static_cast<size_t>(i)].get()->creature_type_id, Tutorial::TARGET_STATE);
        EXPECT_EQ(t.units[static_cast<size_t>(i)].get()->owner_player_index, 1);
    }
    EXPECT_EQ(t.targets_left(g), 3);
    // Each target carries its behaviour, which gave it the silhouette body and its view.
    r.tick(2);
    for (int i = 0; i < 3; ++i) {
        Creature* c = t.units[static_cast<size_t>(i)].get();
        // dynamic_cast passes a null pointer through, so the one check below covers both a missing
        // child and a child of another type.
        auto* b = dynamic_cast<PracticeTarget*>(c->find_child("CreatureBehavior"));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_TRUE(b->body_given);
        EXPECT_NE(c->find_child("TargetView"), nullptr);
        EXPECT_FALSE(c->circles_enabled);
    }
    // The wendrel stands at the lesson's x on the land.
    EXPECT_NEAR(t.start_at.x, 167.0f, 0.5f);
    EXPECT_FALSE(g.cast_rules().round_lock());
    // The spell bar holds only the lesson's spell.
    r.tick(30);
    ASSERT_NE(g.state().spell_panel, nullptr);
    ASSERT_EQ(g.state().spell_panel->spells.size(), 1u);
    EXPECT_EQ(g.state().spell_panel->spells[0]->spell_id, 12);
}

TEST_F(LessonMatch, PagesGoOnOnlyThroughTheSampleCommand) {
    PracticeRig r = test::lesson_rig(0);
    ASSERT_TRUE(r.begin());
    Tutorial& t = *r.lesson();
    // Both conditions are needed: a page request only counts once the lesson waits for one.
    ASSERT_GE(r.until([&] { return r.g().turn_phase() == TurnPhase::MOVE && t.awaiting_enter; }), 0);
    EXPECT_EQ(t.step, 0);
    EXPECT_TRUE(t.bar_hidden);
    EXPECT_TRUE(r.g().player(0)->move_locked);
    // request_page only queues the command and leaves step alone. Because the step changes when a
    // sample brings the command, a replay of the samples turns the same pages.
    t.request_page(r.g());
    // Queued, not yet taken: the next sample carries it.
    EXPECT_EQ(t.step, 0);
    r.tick();
    EXPECT_EQ(t.step, 1);
    EXPECT_EQ(r.queued, std::vector<std::string>{"page"});
    // A stray page command without a waiting page changes nothing.
    r.play(test::with_command("page"));
    // Two commands over two ticks take step from 1 to 3. Step 3 waits for no page, so the third
    // command below finds nothing to turn.
    r.play(test::with_command("page"));
    r.tick(2);
    EXPECT_EQ(t.step, 3);
    r.play(test::with_command("page"));
    r.tick();
    EXPECT_EQ(t.step, 3);
    EXPECT_EQ(t.text, 3);
    EXPECT_FALSE(t.awaiting_enter);
}

// Both targets die between two ticks, so two steps are fulfilled at once. The lesson still goes 4,
// 5, 6 with one step per tick, and its text follows with 4, 6 and 7.
TEST_F(LessonMatch, OneBlastOnTwoTargetsStepsOneStepPerTick) {
    PracticeRig r = test::lesson_rig(0);
    ASSERT_TRUE(r.begin());
    Tutorial& t = *r.lesson();
    Game& g = r.g();
    ASSERT_GE(r.until([&] { return g.turn_phase() == TurnPhase::MOVE && t.awaiting_enter; }), 0);
    // One command is taken per tick, so three pages and three ticks lead from step 0 to step 3,
    // where choosing the spell is the next task.
    for (int i = 0; i < 3; ++i) r.play(test::with_command("page"));
    r.tick(3);
    ASSERT_EQ(t.step, 3);
    r.play(test::with_command("spell", {slot_of(g, 12)}));
    r.tick();
    ASSERT_EQ(t.step, 4);
    kill(t.units[0].get());
    kill(t.units[1].get());
    r.tick();
    EXPECT_EQ(t.step, 5);
    EXPECT_EQ(t.text, 4);
    r.tick();
    EXPECT_EQ(t.step, 6);
    EXPECT_EQ(t.text, 6);
    r.tick();
    EXPECT_EQ(t.text, 7);
}

TEST_F(LessonMatch, CompletionWaitsForFireAndResolve) {
    PracticeRig r = test::lesson_rig(0);
    ASSERT_TRUE(r.begin());
    Tutorial& t = *r.lesson();
    Game& g = r.g();
    ASSERT_GE(r.until([&] { return g.turn_phase() == TurnPhase::MOVE; }), 0);
    for (int i = 0; i < 3; ++i) kill(t.units[static_cast<size_t>(i)].get());
    // The phase is forced before the tick, so the lesson first sees its targets gone during FIRE.
    // It must hold back its ending until the shot has been resolved.
    g.turns().set_phase(TurnPhase::FIRE);
    r.tick();
    EXPECT_FALSE(t.finished);
    ASSERT_GE(r.until([&] { return t.finished; }, 600), 0);
    EXPECT_NE(g.turn_phase(), TurnPhase::FIRE);
    EXPECT_NE(g.turn_phase(), TurnPhase::RESOLVE);
    EXPECT_EQ(t.end_title(), Tutorial::LEVEL_DONE);
    EXPECT_TRUE(t.has_next());
    // Finishing lesson 0 unlocks lesson 1. The lesson ends through its own finished flag, and the
    // match's game_over stays false.
    EXPECT_EQ(Tutorial::unlocked(), 1);
    EXPECT_TRUE(g.player(0)->move_locked);
    EXPECT_FALSE(g.state().game_over);
}

TEST_F(LessonMatch, TheRescueComesAfter120SunkTicksOnlyInMove) {
    PracticeRig r = test::lesson_rig(2, test::pit_land());
    ASSERT_TRUE(r.begin());
    Tutorial& t = *r.lesson();
    Game& g = r.g();
    ASSERT_GE(r.until([&] { return g.turn_phase() == TurnPhase::MOVE; }), 0);
    Player* w = g.player(0);
    // Dropped into the pit while the turn resolves.
    w->mover->set_position(1250, 600);
    g.turns().set_phase(TurnPhase::RESOLVE);
    // The huge hold keeps the turn in RESOLVE, so the 150 ticks below pass the limit of 120
    // without a MOVE phase slipping in.
    g.turns().hold_resolve(1e9);
    ASSERT_GE(r.until([&] { return w->sunk; }, 2000), 0);
    r.tick(150);
    EXPECT_TRUE(w->sunk) << "not rescued outside MOVE";
    // The count runs on outside MOVE; only the rescue waits. That is why a single tick in MOVE is
    // enough below to lift the wendrel out, restore 250 hp, clear the count and put it back at
    // start_at.
    EXPECT_GT(t.sunk_ticks, 120);
    EXPECT_EQ(t.text, 34);
    g.turns().set_phase(TurnPhase::MOVE);
    r.tick();
    EXPECT_FALSE(w->sunk);
    EXPECT_EQ(w->hp, 250);
    EXPECT_EQ(t.sunk_ticks, 0);
    EXPECT_FLOAT_EQ(w->mover->pos_x, t.start_at.x);
}

TEST_F(LessonMatch, AFallenWendrelFailsTheLesson) {
    PracticeRig r = test::lesson_rig(6);
    ASSERT_TRUE(r.begin());
    Tutorial& t = *r.lesson();
    r.tick(5);
    // The hp is set directly, and the next tick must turn it into a failure. A failed lesson
    // offers no next one and leaves unlocked() at 0.
    r.g().player(0)->hp = 0;
    r.tick();
    EXPECT_TRUE(t.failed);
    EXPECT_FALSE(t.has_next());
    EXPECT_EQ(t.end_title(), Tutorial::LEVEL_FAILED);
    EXPECT_EQ(Tutorial::unlocked(), 0);
}

// A resignation can arrive by two ways, a direct request and a command in a sample. Each is tried
// by itself, because refusing the request would not stop the command.
TEST_F(LessonMatch, ALessonCannotBeResigned) {
    PracticeRig r = test::lesson_rig(4);
    ASSERT_TRUE(r.begin());
    Game& g = r.g();
    // Neither from this machine's menu nor as a command of the sample stream.
    EXPECT_FALSE(g.net_resign_request(0, 0));
    r.play(test::with_command("resign", nlohmann::json::array({0})));
    r.tick(3);
    EXPECT_FALSE(g.state().resigned[0]);
    EXPECT_FALSE(g.player_dead(0));
    EXPECT_FALSE(g.state().game_over);
    // The sandbox is not a lesson: there the request goes through.
    PracticeRig sandbox(Sandbox::settings_for());
    ASSERT_TRUE(sandbox.begin());
    EXPECT_TRUE(sandbox.g().net_resign_request(0, 0));
}

TEST_F(LessonMatch, TheLastLessonOffersNoNextAndUnlocksNoFurther) {
    PracticeRig r = test::lesson_rig(6);
    ASSERT_TRUE(r.begin());
    Tutorial& t = *r.lesson();
    Game& g = r.g();
    // The cyclopes are summoned after the start. Without this wait the loop below could run over
    // an incomplete list and leave some of them alive.
    ASSERT_GE(r.until([&] { return t.cyclopes_left(g) == 3; }), 0);
    for (Creature* c : g.state().creatures) c->set_hp(0);
    ASSERT_GE(r.until([&] { return t.finished; }, 900), 0);
    EXPECT_FALSE(t.has_next());
    // Lesson 6 is the last, so unlocked() stays at 6 and does not go on to 7.
    EXPECT_EQ(Tutorial::unlocked(), 6);
}

TEST_F(LessonMatch, TheCyclopesPlayTheirTurnAndCast) {
    PracticeRig r = test::lesson_rig(6);
    ASSERT_TRUE(r.begin());
    Tutorial& t = *r.lesson();
    Game& g = r.g();
    // The summons end the opening turn: the cyclopes act first.
    ASSERT_GE(r.until([&] { return t.holding; }, 900), 0);
    EXPECT_EQ(g.current_player_index(), 1);
    EXPECT_EQ(g.turn_phase(), TurnPhase::FIRE);
    ASSERT_GE(r.until([&] { return !t.holding; }, 900), 0);
    EXPECT_TRUE(t.last_cast_power == 840.0 || t.last_cast_power == 520.0) << t.last_cast_power;
    // Compares two truths: the power is 840 exactly when far() holds. With the check above, that
    // leaves 520 for every other case.
    EXPECT_EQ(t.last_cast_power == 840.0, t.cyclops_turn.far());
    // The turn comes back to the player.
    ASSERT_GE(r.until([&] { return g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE; }, 1200), 0);
}

}  // namespace
}  // namespace qel
