// An input replay of a lesson meets the same state at every turn start: the
// page turns ride in the samples and the cyclopes' turns draw from the
// shared sequence inside the tick.

#include <gtest/gtest.h>

#include "PracticeRig.h"
#include "core/SimInput.h"
#include "units/Player.h"

namespace qel {
namespace {

using test::PracticeRig;

// The script depends only on the match and two counters, with no randomness. In each turn of seat
// 0 it walks left for counts 1 to 24, takes slot 0 at 40, fires at 60 and skips at 160.
nlohmann::json scripted(Game& g, int turn_ticks, int64_t tick) {
    nlohmann::json s = test::idle_sample();
    const bool playing = g.turn_phase() == TurnPhase::MOVE || g.turn_phase() == TurnPhase::AIM;
    if (!playing || g.current_player_index() != 0) return s;
    // This uses the running tick and not the turn's count, so a page command comes along every 37
    // ticks. Those that meet no waiting page change nothing.
    if (tick % 37 == 0) s[5].push_back(nlohmann::json::array({Tutorial::PAGE_COMMAND, nlohmann::json::array()}));
    if (turn_ticks < 25) s[0] = SimInput::_bit("move_left");
    if (turn_ticks == 40) s[5].push_back(nlohmann::json::array({"spell", nlohmann::json::array({0})}));
    if (turn_ticks == 60) {
        // The plain assignment replaces whatever s[0] held. The aim point lies 60 to the right of
        // the wendrel and 20 above it.
        s[0] = s[1] = SimInput::_bit("fire");
        const Player* w = g.player(0);
        s[3] = static_cast<int>(w->position.x) + 60;
        s[4] = static_cast<int>(w->position.y) - 20;
    }
    if (turn_ticks == 160) s[5].push_back(nlohmann::json::array({"skip", nlohmann::json::array()}));
    return s;
}

class LessonReplay : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Tutorial::progress_dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "practice" / "replay";
        std::filesystem::create_directories(Tutorial::progress_dir);
    }
    void TearDown() override { Tutorial::progress_dir.clear(); }
};

TEST_P(LessonReplay, SameTurnHashes) {
    const int lesson = GetParam();
    const int ticks = 2400;
    nlohmann::json record;
    std::vector<std::array<int64_t, 3>> played;
    int pages = 0;
    {
        PracticeRig r = test::lesson_rig(lesson);
        int last_turn = -1, turn_ticks = 0;
        int64_t tick = 0;
        change_ports(r.g(), [&](MatchPorts& p) {
            p.local_sample = [&](Game& g) {
                ++tick;
                // last_turn starts at -1, so the first sample already counts as a new turn.
                if (g.turns().number() != last_turn) {
                    last_turn = g.turns().number();
                    turn_ticks = 0;
                }
                // Only MOVE and AIM ticks count, so time spent in other phases does not use up the
                // script.
                if (g.turn_phase() == TurnPhase::MOVE || g.turn_phase() == TurnPhase::AIM) ++turn_ticks;
                return scripted(g, turn_ticks, tick);
            };
        });
        ASSERT_TRUE(r.rig->start());
        r.tick(ticks);
        // Copied out because the first match ends with this block; the replay below has nothing
        // but the record to go by.
        record = r.g().recording().input_record();
        played = r.g().play_log().turn_hashes();
        pages = r.lesson()->pages_turned;
    }
    // With too few turns the comparison at the end would prove little, so a match that got stuck
    // fails here and shows part of its log.
    ASSERT_GE(played.size(), 4u) << record["log"].dump().substr(0, 600);
    if (lesson == 6) {
        EXPECT_GT(pages, 0);
    }
    EXPECT_EQ(record["loadout"], Tutorial::loadout_paths(lesson));
    PracticeRig again = test::lesson_rig(lesson);
    // The rig's own loadout is taken away, so a match that leaned on it and not on the record
    // would show up in the hashes.
    again.rig->reg.remove_meta(Game::PLAYER_LOADOUT);
    again.rig->reg.set_meta(MapRegistry::INPUT_REPLAY, record);
    ASSERT_TRUE(again.rig->start());
    again.tick(ticks);
    ASSERT_NE(again.lesson(), nullptr);
    EXPECT_EQ(again.lesson()->pages_turned, pages);
    // One hash entry per turn start: equal lists mean the same number of turns as well as the same
    // states.
    EXPECT_EQ(again.g().play_log().turn_hashes(), played);
}

INSTANTIATE_TEST_SUITE_P(Lessons, LessonReplay, ::testing::Values(5, 6));

}  // namespace
}  // namespace qel
