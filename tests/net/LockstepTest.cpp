#include <gtest/gtest.h>

#include "net/LockstepRig.h"

namespace qel {

using nlohmann::json;
using test::LockstepRig;

namespace {

const json SETTINGS = {{"players", 2}, {"sim_seed", 2024}, {"turn_time", 3.0}};

// The common prefix of two traces is the same and long.
void expect_same_prefix(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t at_least) {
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
    net.frame(1800);
    Game& host = net.game(0);
    Game& peer = net.game(1);
    ASSERT_TRUE(host._go);
    ASSERT_TRUE(peer._go);
    EXPECT_EQ(host.local_player_id, 0);
    EXPECT_EQ(peer.local_player_id, 1);
    expect_same_prefix(host.trace_lines, peer.trace_lines, 1500);
    expect_same_turn_hashes(host, peer, 6);
    EXPECT_FALSE(host.desynced);
    EXPECT_FALSE(peer.desynced);
    EXPECT_GT(host.net_batches_sent, 10);
    EXPECT_GT(peer.net_batches_sent, 10);
}

}  // namespace qel
