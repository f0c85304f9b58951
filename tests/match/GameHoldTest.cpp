/*
 * Runs short matches on a MatchRig and checks what a freeze stops, when a match counts as at rest,
 * and how offline bot seats are made and played. The match tests start the rig first, and those
 * that need a playing turn then run it until the MOVE phase. Bot factories go in through the rig's
 * setup callback, so they are in place before start() builds the seats. The profiler tests need no
 * match: they feed SimProfiler a clock held in a local variable, which makes its report exact to
 * the character.
 */
#include <gtest/gtest.h>

#include "match/MatchRig.h"
#include "match/RestWatch.h"
#include "match/SimProfiler.h"
#include "match/StateHasher.h"
#include "platform/det/DetHasher.h"

namespace qel {

using nlohmann::json;
using test::MatchRig;

namespace {

// Counts the fixed steps that reach it, so two readings around a stretch of ticks tell whether the
// node ran or stood still.
class Ticker : public Node {
public:
    explicit Ticker(std::string name) : Node(std::move(name)) { set_fixed_process(true); }
    int ticks = 0;

protected:
    void on_fixed_process(double) override { ++ticks; }
};

}  // namespace

TEST(GameHold, AFreezeKeepsSceneryRunningAndStopsTheRest) {
    MatchRig rig(json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    Game& g = *rig.game;
    Ticker* scenery = g.add(std::make_unique<Ticker>("Leaves"));
    scenery->add_to_group("hold_scenery");
    Ticker* plain = g.add(std::make_unique<Ticker>("Rock"));
    // In no group, just like "Rock", and of the same class, yet expected to run on through the
    // freeze. What sets the two apart is the node name.
    Ticker* water_like = g.add(std::make_unique<Ticker>("SmokeView"));
    g.hold().set_freeze_enabled(true);
    // The freeze gets ten ticks to take hold before the counts are read. Later checks compare
    // against these readings, so ticks counted earlier do not matter.
    rig.tick(10);
    ASSERT_TRUE(rig.tree.is_paused());
    const int s0 = scenery->ticks, p0 = plain->ticks, w0 = water_like->ticks;
    // Made during the hold: looked at once, through the tree's report.
    Ticker* late = g.add(std::make_unique<Ticker>("Sparks"));
    late->add_to_group(Game::ANIMATED_GROUP);
    rig.tick(10);
    EXPECT_EQ(scenery->ticks, s0 + 10);
    EXPECT_EQ(plain->ticks, p0);
    EXPECT_EQ(water_like->ticks, w0 + 10);
    // One tick of slack: a node added during the hold may miss the tick in which it is first
    // looked at.
    EXPECT_GE(late->ticks, 9);
    EXPECT_TRUE(g.hold().scenery_scanned());
}

TEST(GameHold, TheRestWatchCountsTicksOfTheSameRestValues) {
    MatchRig rig(json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    const Game& g = *rig.game;
    std::vector<int64_t> values;
    StateHasher::rest_values(g, values);
    EXPECT_EQ(StateHasher::rest(g), DetHasher::hash_ints(values));
    RestWatch watch;
    EXPECT_FALSE(watch.rested(g, 0));  // nothing noted yet
    // Four notes make only three comparisons, so the count is 3 and a rest of 4 ticks is not
    // reached until the fifth note.
    for (int i = 0; i < 4; ++i) watch.note(g);
    EXPECT_FALSE(watch.rested(g, 4));  // the first note compares with nothing
    watch.note(g);
    EXPECT_TRUE(watch.rested(g, 4));
    PixelMover& mover = *rig.game->player(0)->mover;
    // Changed without a note, to show that rested() also compares the present values with the last
    // noted ones and does not trust the count alone.
    mover.vel_x += 0.5;
    EXPECT_FALSE(watch.rested(g, 4));  // the count stands, the values moved
    watch.note(g);
    EXPECT_FALSE(watch.rested(g, 1));  // a change starts the count again
    mover.vel_x -= 0.5;
    // Going back to the old speed is itself a change from the last note, so this note leaves the
    // count at 0 and the next one makes it 1.
    watch.note(g);
    watch.note(g);
    EXPECT_TRUE(watch.rested(g, 1));
    EXPECT_FALSE(watch.rested(g, 2));
}

// From {3, 1, 3, 7} with four seats the second 3 is dropped as a duplicate and 7 as out of range.
// The order given is kept, so seat 3 is made before seat 1.
TEST(GameBots, OfflineBotSeatsAreCleanedAndMadeInOrder) {
    std::vector<std::pair<int, int>> made;  // seat, level
    MatchRig rig(json{{"players", 4}, {"sim_seed", 4}, {"bots", {3, 1, 3, 7}}, {"bot_levels", {0, 1}}},
                 test::flat_land(960, 480, 400), [&](Game& g) {
                     change_ports(g, [&](MatchPorts& p) {
                         p.bot_factory = [&](int seat, int level, int, int) -> std::shared_ptr<SeatPlayer> {
                             made.emplace_back(seat, level);
                             // A factory that makes nothing does not undo the seat: is_bot(1)
                             // still holds below.
                             return nullptr;
                         };
                     });
                 });
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.game->seating().bot_seats(), (std::vector<int>{3, 1}));
    EXPECT_EQ(made, (std::vector<std::pair<int, int>>{{3, 0}, {1, 1}}));
    EXPECT_TRUE(rig.game->is_bot(1));
    EXPECT_FALSE(rig.game->is_bot(0));
}

TEST(GameBots, ABotSeatPlaysItsOwnSamples) {
    struct Skipper : SeatPlayer {
        int asked = 0;
        json sample(Game& g) override {
            ++asked;
            return g.turn_phase() == TurnPhase::MOVE ? test::with_command("skip") : test::idle_sample();
        }
        std::vector<int64_t> book() const override { return {}; }
        std::string display_name() const override { return {}; }
    };
    // The test keeps its own pointer to the bot it hands out, so that it can read the asked count
    // afterwards.
    auto bot = std::make_shared<Skipper>();
    MatchRig rig(json{{"players", 2}, {"sim_seed", 4}, {"bots", {1}}}, test::flat_land(960, 480, 400), [&](Game& g) {
        change_ports(g, [&](MatchPorts& p) { p.bot_factory = [&](int, int, int, int) { return bot; }; });
    });
    ASSERT_TRUE(rig.start());
    rig.script.push_back(test::idle_sample());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    rig.script.push_back(test::with_command("skip"));
    // Bounded at 200 ticks, so a match that never reaches turn 2 fails the check below instead of
    // hanging.
    for (int i = 0; i < 200 && rig.game->turns().number() < 2; ++i) rig.tick();
    EXPECT_EQ(rig.game->turns().number(), 2);
    EXPECT_GT(bot->asked, 0);
}

// Each of the four rounds moves the clock by 1500 us and the held frame adds 1000, so the total is
// 7000 us. Spread over 4 ticks that gives 1.750 ms.
TEST(SimProfiler, ReportAgainstFixedTotals) {
    int64_t now = 0;
    SimProfiler prof(true, [&]() { return now; });
    prof.frame();
    for (int i = 0; i < 4; ++i) {
        const int64_t t0 = now;
        now += 1500;
        // add() takes the start time of the part and measures up to the clock's present value,
        // here 1000 us a round.
        prof.add("wendrels", now - 1000);
        prof.add("  terrain dig (inside others)", now - 200);
        prof.add(SimProfiler::GAME_TICK, t0);
        prof.frame();
        prof.tick(i + 1);
    }
    // A held frame is timed but not counted.
    now += 1000;
    prof.frame();
    const std::vector<std::string> lines = prof.report(4);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "PROFILE at tick 4: 4 ticks, physics 7 ms in all, 1.750 ms a tick");
    EXPECT_EQ(lines[1], "PROFILE   game tick (its own work)            6 ms   85.7%         4 calls  1.500 ms a tick");
    EXPECT_EQ(lines[2], "PROFILE   wendrels                            4 ms   57.1%         4 calls  1.000 ms a tick");
    EXPECT_EQ(lines[3], "PROFILE     terrain dig (inside others)        1 ms   11.4%         4 calls  0.200 ms a tick");
    // Nested parts never reduce the untimed rest: 7000 - 6000 - 4000.
    EXPECT_EQ(lines[4], "PROFILE   other (not timed)                  -3 ms  -42.9%");
}

TEST(SimProfiler, OffRecordsNothing) {
    SimProfiler prof(false, []() { return int64_t{5}; });
    prof.frame();
    prof.add("wendrels", 0);
    prof.tick(1);
    // With no ticks counted the average is given as zero, so the header can be asked for even when
    // nothing was recorded.
    EXPECT_EQ(prof.report(1)[0], "PROFILE at tick 1: 0 ticks, physics 0 ms in all, 0.000 ms a tick");
}

}  // namespace qel
