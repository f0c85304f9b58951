#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "net/LockstepRig.h"
#include "platform/log/Log.h"

namespace qel {

using nlohmann::json;

namespace {

// Three machines, of which the third never starts its match: it stays
// connected and never reports ready. `live` are the machines that run.
struct StalledTable {
    test::LockstepRig net{3};
    std::set<size_t> live{0, 1};
    LogCapture log;
    StalledTable() { net.make_matches(json{{"players", 3}, {"sim_seed", 9}, {"turn_time", 1.0}, {"round_limit", 2}}); }
    void frame(int n = 1) {
        for (int k = 0; k < n; ++k)
            for (size_t i : live) {
                net.links[i]->poll();
                net.rigs[i]->tick();
            }
    }
    bool logged(const std::string& part) const { return log.contains(part); }
};

}  // namespace

// A seated machine that never reports ready does not hold the others for
// good: past the wait the host plays its seat and gives the start.
TEST(ReadyBarrier, TheHostStartsWithoutAMachineThatNeverReportsReady) {
    StalledTable t;
    Game& host = t.net.game(0);
    Game& joiner = t.net.game(1);
    const int wait_frames = static_cast<int>(LockstepSession::READY_WAIT * 60);
    t.frame(wait_frames - 120);
    ASSERT_TRUE(host.game_started());
    ASSERT_TRUE(joiner.game_started());
    EXPECT_FALSE(host.lockstep_session().started()) << "still waiting for the third machine";
    EXPECT_FALSE(joiner.lockstep_session().started());
    t.frame(240);
    ASSERT_TRUE(host.lockstep_session().started());
    EXPECT_TRUE(joiner.lockstep_session().started());
    EXPECT_EQ(host.lockstep_session().never_ready(), std::set<int64_t>{3});
    EXPECT_TRUE(host.seating().taken_over(2)) << "the host plays the silent machine's seat";
    EXPECT_TRUE(t.logged("Lockstep: peer 3 was not ready after 90 s - the host plays seat 2"));
    // The match goes on between the two that run, in step.
    t.frame(3000);
    EXPECT_GT(host.turns().number(), 3);
    EXPECT_FALSE(joiner.play_log().desynced());
    const size_t n = std::min(host.trace().lines().size(), joiner.trace().lines().size());
    EXPECT_GT(n, 2000u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.trace().lines()[i], joiner.trace().lines()[i]) << i;
}

// A joiner whose host never gives the start leaves the match with a message
// instead of waiting on its "Starting the match..." screen for ever.
TEST(ReadyBarrier, AJoinerThatNeverHearsTheStartLeavesWithAMessage) {
    StalledTable t;
    Game& joiner = t.net.game(1);
    for (int i = 0; i < 2000 && !joiner.game_started(); ++i) t.frame();
    ASSERT_TRUE(joiner.game_started());
    // The host's machine stops answering.
    t.live = {1};
    t.frame(static_cast<int>(LockstepSession::GO_WAIT * 60) - 120);
    EXPECT_FALSE(joiner.left_match());
    t.frame(240);
    EXPECT_FALSE(joiner.lockstep_session().started());
    EXPECT_TRUE(joiner.left_match());
    EXPECT_TRUE(t.logged(LockstepSession::NEVER_STARTED));
}

}  // namespace qel
