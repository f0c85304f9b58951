#include <gtest/gtest.h>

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
        net.game(k).reload_screen = [this]() { asked = true; };
    }
    void now() {
        asked = false;
        test::MatchScript* script = net.scripts[k].get();
        auto rig = std::make_unique<test::MatchRig>(json::object(), test::script_arena(), [&](Game& g) {
            g.connection = net.links[k];
            g.trace_to_memory = true;
        });
        test::MatchRig* r = rig.get();
        r->wall = net.rigs[k]->wall;
        r->game->local_sample = [script, r](Game& g) { return script->next(g, r->wall); };
        net.rigs[k] = std::move(rig);
        net.rigs[k]->enter();
        arm();
    }
};

}  // namespace

TEST(Resync, APeerThatDriftsIsCaughtRebuiltAndPlaysItsSeatAgain) {
    test::LockstepRig net(2);
    net.make_matches(json{{"players", 2}, {"sim_seed", 12}, {"turn_time", 3.0}});
    Rebuild rebuild{net, 1};
    rebuild.arm();
    net.frame(300);
    ASSERT_TRUE(net.game(0)._go);
    // This peer's copy drifts (what LOCKSTEP_LATE_TURN does in developer builds).
    Player* p = net.game(1).player(0);
    ASSERT_TRUE(p);
    p->hp -= 1;
    bool rebuilt = false;
    bool back = false;
    for (int i = 0; i < 6000 && !back; ++i) {
        net.frame();
        if (rebuild.asked) {
            rebuild.now();
            rebuilt = true;
        }
        Game& g = net.game(1);
        for (int k = 1; k < (g._catching_up ? Game::CATCH_UP_SPEED : 1); ++k) net.rigs[1]->tick();
        back = rebuilt && !g.watching && g.game_started;
    }
    ASSERT_TRUE(rebuilt) << "the host found the drift";
    ASSERT_TRUE(back) << "the seat came back";
    Game& host = net.game(0);
    Game& peer = net.game(1);
    EXPECT_EQ(host.resyncs_sent, 1);
    EXPECT_EQ(peer.local_player_id, 1);
    EXPECT_FALSE(peer.desynced);
    EXPECT_TRUE(host._takeover.empty());
    const int turns = host.turn_number;
    net.frame(1500);
    EXPECT_GT(host.turn_number, turns + 3);
    // The rebuilt peer re-played the match from tick 0: its whole trace is the host's.
    const size_t n = std::min(host.trace_lines.size(), peer.trace_lines.size());
    EXPECT_GT(n, 1500u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.trace_lines[i], peer.trace_lines[i]) << i;
    const size_t h = std::min(host.turn_hashes.size(), peer.turn_hashes.size());
    for (size_t i = 0; i < h; ++i) EXPECT_EQ(host.turn_hashes[i], peer.turn_hashes[i]) << i;
    EXPECT_FALSE(host.desynced);
    EXPECT_FALSE(peer.desynced);
}

}  // namespace qel
