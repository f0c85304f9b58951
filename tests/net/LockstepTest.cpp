/*
 * Runs two loopback peers in one process and checks that lockstep keeps them identical, first in
 * ordinary play and then while the client sends batches and calls it has no right to send.
 * Agreement is judged on the part of the traces and turn hashes that both peers have reached,
 * since one may be some ticks ahead.
 */
#include <gtest/gtest.h>

#include "net/LockstepRig.h"
#include "platform/net/BoundedCbor.h"

namespace qel {

using nlohmann::json;
using test::LockstepRig;

namespace {

const json SETTINGS = {{"players", 2}, {"sim_seed", 2024}, {"turn_time", 3.0}};

// The common prefix of two traces is the same and long.
void expect_same_prefix(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t at_least) {
    // Without the minimum length, two empty traces would pass. The ASSERT in the loop returns from
    // this helper only, at the first differing tick, so the calling test still runs its remaining
    // checks.
    const size_t n = std::min(a.size(), b.size());
    EXPECT_GE(n, at_least);
    for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(a[i], b[i]) << "tick " << i;
    }
}

void expect_same_turn_hashes(const Game& a, const Game& b, size_t at_least) {
    const size_t n = std::min(a.turn_hashes.size(), b.turn_hashes.size());
    EXPECT_GE(n, at_least);
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(a.turn_hashes[i], b.turn_hashes[i]) << "turn " << i;
}

}  // namespace

TEST(Lockstep, TwoPeersPlayTheSameMatch) {
    LockstepRig net(2);
    ASSERT_TRUE(net.rosters_whole());
    net.make_matches(SETTINGS);
    // At 1/60 s a frame this is 30 s of play. The 1500 trace lines asked for below leave 300
    // frames for the start barrier and for ticks spent waiting on the other peer.
    net.frame(1800);
    Game& host = net.game(0);
    Game& peer = net.game(1);
    ASSERT_TRUE(host.lockstep_session().started());
    ASSERT_TRUE(peer.lockstep_session().started());
    EXPECT_EQ(host.local_player_id, 0);
    EXPECT_EQ(peer.local_player_id, 1);
    expect_same_prefix(host.trace().lines(), peer.trace().lines(), 1500);
    expect_same_turn_hashes(host, peer, 6);
    EXPECT_FALSE(host.desynced);
    EXPECT_FALSE(peer.desynced);
    EXPECT_GT(host.outbox().batches_sent(), 10);
    EXPECT_GT(peer.outbox().batches_sent(), 10);
}

TEST(Lockstep, PeersCannotDriveTicksTheyDoNotOwnNorSendTheHostsCalls) {
    LockstepRig net(2);
    net.make_matches(nlohmann::json{{"players", 2}, {"sim_seed", 2024}, {"turn_time", 0.0}});
    // The host's seat stands still: without a clock its turn lasts.
    change_ports(net.game(0), [&](MatchPorts& p) { p.local_sample = [](Game&) { return test::idle_sample(); }; });
    // Long enough to get past the start barrier; the host must still be on its own turn
    // afterwards, or the forged skip would prove nothing.
    net.frame(150);
    Game& host = net.game(0);
    ASSERT_TRUE(host.lockstep_session().started());
    ASSERT_EQ(host.current_player_index(), 0) << "the host's own turn";
    const int turn = host.turns().number();
    const int64_t from = host._sim_frame;
    RemoteCalls& client = net.links[1]->calls();
    // The sixth element of a sample is its command list, each command a name with its arguments,
    // so this one carries a single skip.
    const nlohmann::json skip = nlohmann::json::array(
        {0, 0, 0, 0, 0, nlohmann::json::array({nlohmann::json::array({"skip", nlohmann::json::array()})})});
    // Samples for the host's ticks from the other peer count for nothing.
    client.call(1, "net_runs",
                nlohmann::json::array({from, nlohmann::json::array({nlohmann::json::array({120, skip})}), 0}));
    // Malformed batches, far-ahead ticks and broken runs are dropped with a line.
    const nlohmann::json bad[] = {
        nlohmann::json::array({-5, nlohmann::json::array({nlohmann::json::array({3, skip})}), 0}),
        nlohmann::json::array(
            {from + Game::NET_WINDOW + 10, nlohmann::json::array({nlohmann::json::array({3, skip})}), 0}),
        nlohmann::json::array({from, nlohmann::json::array({nlohmann::json::array({100000, skip})}), 0}),
        nlohmann::json::array({from, nlohmann::json::array({nlohmann::json::array({3, "not a sample"})}), 0}),
        nlohmann::json::array({from, nlohmann::json::array(), 0}),
    };
    for (const auto& b : bad) client.call(1, "net_runs", b);
    // Host-only calls sent by hand from a client are refused on receipt.
    net.links[1]->peer()->send(1, 1, true, BoundedCbor::encode(nlohmann::json::array({"net_takeover", {0, 0}, 0, 2})));
    // Both calls are encoded by hand and sent straight through the peer, going around the client's
    // own RemoteCalls, so it is the host's receiving side that is tested.
    net.links[1]->peer()->send(1, 0, true,
                               BoundedCbor::encode(nlohmann::json::array({"net_go", nlohmann::json::array(), 0, 2})));
    // Read before the frames that let the host poll its link, so the difference covers the batches
    // just sent.
    const int64_t dropped_before = host.inbox().dropped();
    net.frame(60);
    // One drop for each of the five entries in bad; the well-formed batch for the host's own ticks
    // is not in this count, and the turn number shows that its skip had no effect.
    EXPECT_EQ(host.inbox().dropped() - dropped_before, 5);
    EXPECT_EQ(host.turns().number(), turn) << "no skip reached the host's turn";
    EXPECT_FALSE(host.seating().any_taken_over());
    EXPECT_GE(net.links[0]->calls().refused, 2);
    // Play goes on after the refusals to show that the forged traffic left no difference between
    // the two games.
    net.frame(600);
    const size_t n = std::min(host.trace().lines().size(), net.game(1).trace().lines().size());
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.trace().lines()[i], net.game(1).trace().lines()[i]) << i;
    EXPECT_FALSE(net.game(1).desynced);
}

}  // namespace qel
