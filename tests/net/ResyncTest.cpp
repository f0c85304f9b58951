/*
 * Tests the ways back into a running match: a drifted peer is rebuilt on its own connection, and a
 * peer that was cut off returns on a new one. Both times a new MatchRig gets only a connection and
 * no settings, enters as a watcher, re-plays the match with extra ticks per frame while it is
 * catching up, and then plays its seat again. The test loops supply those extra ticks, and the
 * traces are compared with the host's at the end. The last test claims a seat from a different
 * account and has to stay a watcher.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "net/LockstepRig.h"

namespace qel {

using nlohmann::json;

namespace {

// Rebuilds a peer's match on its own connection when the match asks to be
// loaded anew (what the screen reload does in the client).
struct Rebuild {
    test::LockstepRig& net;
    size_t k;
    bool asked = false;
    void arm() {
        // Only notes the request. Rebuilding right here would destroy the game that is still
        // making this call, so the test loop does it between frames. The callback holds `this`, so
        // the Rebuild must stay where it is.
        change_ports(net.game(k), [&](MatchPorts& p) { p.reload_screen = [this]() { asked = true; }; });
    }
    void now() {
        asked = false;
        // The script belongs to the net and not to the rig, so it outlives the old match and goes
        // on feeding the new one.
        test::MatchScript* script = net.scripts[k].get();
        auto rig = std::make_unique<test::MatchRig>(json::object(), test::script_arena(), [&](Game& g) {
            change_ports(g, [&](MatchPorts& p) { p.connection = net.links[k]; });
            g.trace().keep_in_memory();
        });
        // Moving the unique_ptr into the net does not move the rig itself, so this pointer stays
        // good inside the sampler.
        test::MatchRig* r = rig.get();
        // Carried over because the script is given this value with each sample and must not see it
        // start again.
        r->wall = net.rigs[k]->wall;
        change_ports(*r->game, [&](MatchPorts& p) {
            p.local_sample = [script, r](Game& g) { return script->next(g, r->wall); };
        });
        net.rigs[k] = std::move(rig);
        net.rigs[k]->enter();
        // The ports were those of the old game; unless they are set again, a second request to
        // reload would go unnoticed.
        arm();
    }
};

}  // namespace

TEST(Resync, APeerThatDriftsIsCaughtRebuiltAndPlaysItsSeatAgain) {
    test::LockstepRig net(2);
    net.make_matches(json{{"players", 2}, {"sim_seed", 12}, {"turn_time", 3.0}});
    Rebuild rebuild{net, 1};
    rebuild.arm();
    std::vector<std::string> host_lines;
    net.game(0).chat().set_system_view([&host_lines](const std::string& line) { host_lines.push_back(line); });
    net.frame(300);
    ASSERT_TRUE(net.game(0).lockstep_session().started());
    // This peer's copy drifts (what LOCKSTEP_LATE_TURN does in developer builds).
    Player* p = net.game(1).player(0);
    ASSERT_TRUE(p);
    // Changed on machine 1 alone, so its state no longer matches the host's.
    p->hp -= 1;
    bool rebuilt = false;
    bool back = false;
    for (int i = 0; i < 6000 && !back; ++i) {
        net.frame();
        if (rebuild.asked) {
            rebuild.now();
            rebuilt = true;
        }
        // Fetched anew on each pass, since a rebuild replaces the game and an older reference
        // would dangle.
        Game& g = net.game(1);
        // Starts at 1 because net.frame() has already ticked this rig once, which makes
        // CATCH_UP_SPEED ticks in all. The condition is read again before each tick, so the extra
        // ones stop as soon as the peer has caught up.
        for (int k = 1; k < (g.spectating().catching_up() ? Game::CATCH_UP_SPEED : 1); ++k) net.rigs[1]->tick();
        // `rebuilt` is needed: before the drift is found the peer is started and not watching,
        // which would end the loop on its first pass.
        back = rebuilt && !g.watching() && g.game_started();
    }
    ASSERT_TRUE(rebuilt) << "the host found the drift";
    ASSERT_TRUE(back) << "the seat came back";
    Game& host = net.game(0);
    Game& peer = net.game(1);
    EXPECT_EQ(host.resyncs_sent(), 1);
    // The host tells its table which machine is being rebuilt, once.
    EXPECT_EQ(std::count(host_lines.begin(), host_lines.end(),
                         host.player_name(1) + "'s game fell out of step - it is catching up."),
              1)
        << ::testing::PrintToString(host_lines);
    EXPECT_EQ(peer.local_seat(), 1);
    EXPECT_FALSE(peer.play_log().desynced());
    EXPECT_FALSE(host.seating().any_taken_over());
    const int turns = host.turns().number();
    net.frame(1500);
    EXPECT_GT(host.turns().number(), turns + 3);
    // The rebuilt peer re-played the match from tick 0: its whole trace is the host's.
    const size_t n = std::min(host.trace().lines().size(), peer.trace().lines().size());
    EXPECT_GT(n, 1500u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.trace().lines()[i], peer.trace().lines()[i]) << i;
    const size_t h = std::min(host.play_log().turn_hashes().size(), peer.play_log().turn_hashes().size());
    for (size_t i = 0; i < h; ++i) EXPECT_EQ(host.play_log().turn_hashes()[i], peer.play_log().turn_hashes()[i]) << i;
    EXPECT_FALSE(host.play_log().desynced());
    EXPECT_FALSE(peer.play_log().desynced());
}

}  // namespace qel

namespace qel {

TEST(Rejoin, AKilledPeerComesBackOnANewConnectionWithinTheGrace) {
    test::LockstepRig net(2);
    // The seat's account, as the lobby vouches for it on either connection.
    net.links[0]->accounts = {{"2", {{"user", "P2"}}}, {"3", {{"user", "P2"}}}};
    net.make_matches(json{{"players", 2}, {"sim_seed", 12}, {"turn_time", 3.0}},
                     [](Game& g) { g.lockstep_session().set_rejoin_grace(60.0); });
    net.frame(300);
    Game& host = net.game(0);
    ASSERT_TRUE(host.lockstep_session().started());
    net.hub->cut(2);
    net.frame(200);
    // Both hold together: the seat is marked as away, and the host plays it in the meantime.
    ASSERT_TRUE(host.seating().away_since(1).has_value());
    ASSERT_TRUE(host.seating().taken_over(1));
    // The same person on a new connection, watching to take the seat back.
    auto link = std::make_shared<MultiplayerManager>();
    link->local_player_name = "P2";
    link->start(net.hub->make_peer());
    link->set_rejoin_state(1);
    // Declared before the rig, whose sampler refers to it, so that it is destroyed after it.
    test::MatchScript script;
    auto rig = std::make_unique<test::MatchRig>(json::object(), test::script_arena(), [&](Game& g) {
        change_ports(g, [&](MatchPorts& p) { p.connection = link; });
        g.trace().keep_in_memory();
    });
    test::MatchRig* r = rig.get();
    // A second step because the sampler needs the rig's address, which the configuring callback
    // above does not have yet.
    change_ports(*r->game,
                 [&](MatchPorts& p) { p.local_sample = [&script, r](Game& g) { return script.next(g, r->wall); }; });
    r->enter();
    bool back = false;
    for (int i = 0; i < 4000 && !back; ++i) {
        net.frame();
        // Starts at 0, unlike the loop in the resync test: this rig is not one of the net's, so
        // net.frame() does not tick it.
        for (int k = 0; k < (r->game->spectating().catching_up() ? Game::CATCH_UP_SPEED : 1); ++k) r->tick();
        back = r->game->game_started() && !r->game->watching();
    }
    ASSERT_TRUE(back);
    EXPECT_EQ(r->game->local_seat(), 1);
    EXPECT_FALSE(host.seating().anyone_away());
    EXPECT_FALSE(host.seating().anyone_left());
    const int turns = host.turns().number();
    // One tick for each frame keeps the returned peer at the pace of the host.
    for (int i = 0; i < 1500; ++i) {
        net.frame();
        r->tick();
    }
    EXPECT_GT(host.turns().number(), turns + 3);
    EXPECT_FALSE(host.state().game_over) << "no forfeit";
    const size_t n = std::min(host.trace().lines().size(), r->game->trace().lines().size());
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.trace().lines()[i], r->game->trace().lines()[i]) << i;
    EXPECT_FALSE(r->game->play_log().desynced());
}

TEST(Rejoin, SomeoneElseCannotClaimTheSeat) {
    test::LockstepRig net(2);
    // Peer 3 shows the name P2 below but is vouched for as another account, and the account is
    // what decides.
    net.links[0]->accounts = {{"2", {{"user", "P2"}}}, {"3", {{"user", "Mallory"}}}};
    net.make_matches(json{{"players", 2}, {"sim_seed", 12}, {"turn_time", 3.0}});
    net.frame(300);
    net.hub->cut(2);
    net.frame(20);
    auto link = std::make_shared<MultiplayerManager>();
    link->local_player_name = "P2";
    link->start(net.hub->make_peer());
    link->set_rejoin_state(1);
    test::MatchRig r(json::object(), test::script_arena(),
                     [&](Game& g) { change_ports(g, [&](MatchPorts& p) { p.connection = link; }); });
    r.enter();
    // Runs all 1500 frames with no early way out, because the point is that the seat is still not
    // given by the end.
    for (int i = 0; i < 1500; ++i) {
        net.frame();
        for (int k = 0; k < (r.game->spectating().catching_up() ? Game::CATCH_UP_SPEED : 1); ++k) r.tick();
    }
    EXPECT_TRUE(r.game->watching());
    EXPECT_EQ(r.game->spectating().banner(), "SPECTATING   \u00b7   Esc to leave");
    EXPECT_TRUE(net.game(0).seating().taken_over(1));
}

}  // namespace qel
