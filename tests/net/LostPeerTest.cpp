#include <gtest/gtest.h>

#include "net/LockstepRig.h"

namespace qel {

using nlohmann::json;

namespace {

const json SETTINGS = {{"players", 2}, {"sim_seed", 31}, {"turn_time", 3.0}};

// Frames until every match has passed the start barrier.
bool until_go(test::LockstepRig& net, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        bool all = true;
        for (size_t k = 0; k < net.rigs.size(); ++k) all = all && net.game(k).lockstep_session().started();
        if (all) return true;
        net.frame();
    }
    return false;
}

}  // namespace

TEST(LostPeer, TheHostTakesTheSeatOverFromTheFirstTickItNeverGot) {
    test::LockstepRig net(2);
    net.make_matches(SETTINGS);
    ASSERT_TRUE(until_go(net));
    net.frame(400);
    Game& host = net.game(0);
    const int64_t got = host.inbox().last_tick_from(2);
    net.hub->cut(2);
    net.frame(1);
    ASSERT_TRUE(host.seating().has_left(1));
    ASSERT_TRUE(host.seating().taken_over(1));
    EXPECT_EQ(host.seating().takeover_tick(1), got + 1);
    // No account: not marked away, so the host plays the seat on without a forfeit.
    EXPECT_FALSE(host.seating().anyone_away());
    const int turns = host.turns().number();
    net.frame(1500);
    EXPECT_GT(host.turns().number(), turns + 3) << "the match goes on";
    EXPECT_FALSE(host.state().game_over);
    // The peer that lost its host leaves the match.
    EXPECT_FALSE(net.links[1]->open());
}

TEST(LostPeer, APeerGoneBeforeItsFirstTickIsTakenOverFromZeroEverywhere) {
    test::LockstepRig net(3);
    net.make_matches(json{{"players", 3}, {"sim_seed", 5}, {"turn_time", 3.0}});
    ASSERT_TRUE(until_go(net));
    // Seat 2 (peer 3) has not acted yet.
    net.frame(5);
    net.hub->cut(3);
    net.frame(3);
    for (size_t k : {size_t{0}, size_t{1}}) {
        Game& g = net.game(k);
        ASSERT_TRUE(g.seating().taken_over(2)) << k;
        EXPECT_EQ(g.seating().takeover_tick(2), 0) << k;
        EXPECT_TRUE(g.seating().has_left(2)) << k;
    }
    net.frame(1200);
    const size_t n = std::min(net.game(0).trace().lines().size(), net.game(1).trace().lines().size());
    EXPECT_GT(n, 1000u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(net.game(0).trace().lines()[i], net.game(1).trace().lines()[i]) << i;
    EXPECT_GE(net.game(0).turns().number(), 4) << "the host plays seat 2's turns";
}

TEST(LostPeer, ASpectatorLeavingTakesNothingOver) {
    test::LockstepRig net(2);
    // A third connection that only watches.
    auto watcher = std::make_shared<MultiplayerManager>();
    watcher->spectating_v = true;
    watcher->start(net.hub->make_peer());
    net.links.push_back(watcher);
    for (int i = 0; i < 10; ++i) net.pump();
    net.links.pop_back();
    net.make_matches(SETTINGS);
    ASSERT_TRUE(until_go(net));
    for (int i = 0; i < 5; ++i) watcher->poll();
    net.hub->cut(3);
    net.frame(30);
    EXPECT_FALSE(net.game(0).seating().any_taken_over());
    EXPECT_FALSE(net.game(0).seating().anyone_left());
}

TEST(LostPeer, AnAwaySeatForfeitsAfterTheGrace) {
    test::LockstepRig net(2);
    net.links[0]->accounts = {{"2", {{"user", "Bo"}, {"role", "player"}}}};
    net.make_matches(SETTINGS, [](Game& g) { g.lockstep_session().set_rejoin_grace(4.0); });
    ASSERT_TRUE(until_go(net));
    net.frame(100);
    Game& host = net.game(0);
    EXPECT_EQ(host.seating().account(1), "bo");
    net.hub->cut(2);
    net.frame(1);
    ASSERT_TRUE(host.seating().away_since(1).has_value());
    net.frame(60 * 20);
    EXPECT_TRUE(host.state().game_over);
    EXPECT_EQ(host.state().game_winner, 0);
}

TEST(LostPeer, ALeaveDuringTheBarrierStartsTheMatchWithoutThePeer) {
    test::LockstepRig net(3);
    // Peer 3 never hears the land hash, so it never says it is ready.
    net.hub->hold(3, true);
    net.make_matches(json{{"players", 3}, {"sim_seed", 9}, {"turn_time", 3.0}});
    net.frame(200);
    Game& host = net.game(0);
    ASSERT_TRUE(host.game_started());
    ASSERT_FALSE(host.lockstep_session().started()) << "the host waits for every seat";
    net.hub->cut(3);
    net.frame(3);
    EXPECT_TRUE(host.lockstep_session().started());
    EXPECT_TRUE(net.game(1).lockstep_session().started());
    ASSERT_TRUE(host.seating().taken_over(2));
    EXPECT_EQ(host.seating().takeover_tick(2), 0);
}

}  // namespace qel

namespace qel {

TEST(LostPeer, AStalledOwnersTurnIsEndedByTheHostsClock) {
    test::LockstepRig net(2);
    net.make_matches(json{{"players", 2}, {"sim_seed", 31}, {"turn_time", 2.0}});
    Game& host = net.game(0);
    Game& peer = net.game(1);
    // Run until the second seat's turn is under way.
    for (int i = 0; i < 3000 && !(host.current_player_index() == 1 && host.turn_phase() == TurnPhase::MOVE); ++i)
        net.frame();
    ASSERT_EQ(host.current_player_index(), 1);
    const int turn = host.turns().number();
    // The peer's machine stops once what it played has gone out; the host's wall clock runs on.
    peer._flush_net_out(true);
    for (int i = 0; i < 60 * 10; ++i) net.rigs[0]->tick();
    EXPECT_EQ(host.clock_enforcer().skip_takeovers(), 1);
    EXPECT_GT(host.turns().number(), turn) << "the host ended the stalled turn";
    EXPECT_FALSE(host.seating().any_taken_over()) << "only the turn, not the seat";
    // The peer comes back, follows the host, and plays its next turn itself.
    net.frame(1500);
    EXPECT_GT(host.turns().number(), turn + 3);
    const size_t n = std::min(host.trace().lines().size(), peer.trace().lines().size());
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.trace().lines()[i], peer.trace().lines()[i]) << i;
    EXPECT_FALSE(peer.play_log().desynced());
    EXPECT_EQ(host.clock_enforcer().skip_takeover_tick(), -1);
}

}  // namespace qel
