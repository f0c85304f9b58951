/*
 * Plays a scripted three-seat match without a window and checks that it is deterministic. Each run
 * builds a fresh rig, plays a fixed number of ticks and hands back its trace, input record, state
 * hash and turn count. The tests compare two live runs, then a live run with the replay of its own
 * record, and last the hashes with pinned numbers.
 */
#include <gtest/gtest.h>

#include "core/SimInput.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "platform/det/DetHasher.h"

namespace qel {

using nlohmann::json;
using test::MatchRig;

namespace {

struct MatchRun {
    std::vector<std::string> trace;
    json record;
    int64_t full_hash = 0;
    int turns = 0;
};

// Everything is copied into the result because the rig and its game end with this call.
MatchRun play(const json& settings, int ticks, bool exact, const json* replay = nullptr) {
    MatchRig rig(settings, test::script_arena(), [&](Game& g) {
        g.trace().keep_in_memory();
        g.trace().set_exact(exact);
    });
    // The record has to be in the registry before start().
    if (replay) rig.reg.set_meta(MapRegistry::INPUT_REPLAY, *replay);
    test::MatchScript script;
    // Replaces the rig's own queue of samples with the script, which sees the game and the wall
    // clock.
    change_ports(*rig.game, [&](MatchPorts& p) {
        p.local_sample = [&script, &rig](Game& g) { return script.next(g, rig.wall); };
    });
    EXPECT_TRUE(rig.start());
    rig.tick(ticks);
    MatchRun r;
    r.trace = rig.game->trace().lines();
    r.record = rig.game->recording().input_record();
    r.full_hash = rig.game->full_state_hash();
    r.turns = rig.game->turns().number();
    return r;
}

int64_t trace_hash(const std::vector<std::string>& lines) {
    DetHasher h;
    h.begin_list();
    for (const std::string& l : lines) h.add_bytes(l);
    h.end_list();
    return h.finish();
}

const json SETTINGS = {{"players", 3}, {"sim_seed", 2024}, {"turn_time", 3.0}};

}  // namespace

TEST(MatchScenario, TheSameScriptWritesTheSameTraces) {
    for (bool exact : {false, true}) {
        const MatchRun a = play(SETTINGS, 1500, exact);
        const MatchRun b = play(SETTINGS, 1500, exact);
        // One line for each tick played after the start; start-up frames add none.
        ASSERT_EQ(a.trace.size(), 1500u);
        EXPECT_EQ(a.trace, b.trace);
        EXPECT_EQ(a.full_hash, b.full_hash);
        EXPECT_GE(a.turns, 6) << "the script plays many turns";
    }
}

TEST(MatchScenario, TheRecordedLogReplaysByteForByte) {
    for (bool exact : {false, true}) {
        const MatchRun live = play(SETTINGS, 1500, exact);
        const json record = live.record;
        const int64_t logged = static_cast<int64_t>(InputLog::_unrle(record["log"]).size());
        ASSERT_EQ(logged, 1500);
        // The settings are empty on purpose: seats and seed can only come from the record.
        const MatchRun again = play(json::object(), 1500, exact, &record);
        EXPECT_EQ(again.trace, live.trace);
        EXPECT_EQ(again.full_hash, live.full_hash);
    }
}

// Catches a change that alters every run alike, which the comparisons above would let pass.
TEST(MatchScenario, PinnedTraceHashes) {
    const MatchRun plain = play(SETTINGS, 1500, false);
    const MatchRun exact = play(SETTINGS, 1500, true);
    EXPECT_EQ(trace_hash(plain.trace), 3733941017947552557) << "plain";
    EXPECT_EQ(trace_hash(exact.trace), -8137863308594797953) << "exact";
    EXPECT_EQ(plain.full_hash, 2864616552195882366) << "full";
}

}  // namespace qel
