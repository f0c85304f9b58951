#include <gtest/gtest.h>

#include "net/LockstepRig.h"

namespace qel {

using nlohmann::json;

namespace {

struct Watcher {
    std::shared_ptr<MultiplayerManager> link;
    std::unique_ptr<test::MatchRig> rig;
    Watcher(test::LockstepRig& net, const std::string& name) : link(net.watcher_link(name)) {
        // The watcher builds its match from the snapshot; its own settings are empty.
        rig = std::make_unique<test::MatchRig>(json::object(), test::script_arena(), [&](Game& g) {
            change_ports(g, [&](MatchPorts& p) { p.connection = link; });
            g.trace().keep_in_memory();
        });
        rig->enter();
    }
    Game& game() { return *rig->game; }
};

}  // namespace

TEST(Watcher, JoinsMidMatchThroughALongRunAndKeepsTheHostsHashes) {
    test::LockstepRig net(2);
    net.make_matches(json{{"players", 2}, {"sim_seed", 61}, {"turn_time", 0.0}});
    // The host's first turn stands still for longer than one run of the log can hold.
    auto idle = [](Game&) { return test::idle_sample(); };
    auto play = net.game(0).ports().local_sample;
    change_ports(net.game(0), [&](MatchPorts& p) { p.local_sample = idle; });
    net.frame(10300);
    Game& host = net.game(0);
    ASSERT_GT(host.state().sim_frame, 10000);
    ASSERT_EQ(host.turns().number(), 0);
    change_ports(net.game(0), [&](MatchPorts& p) { p.local_sample = play; });
    Watcher w(net, "Cy");
    EXPECT_EQ(net.links[0]->spectators.count(3), 1u);
    bool caught_up = false;
    int max_percent = -1;
    for (int i = 0; i < 3000; ++i) {
        net.frame();
        // The headless driver runs one tick a frame: a catching-up watcher gets sixteen.
        for (int k = 0; k < (w.game().spectating().catching_up() ? Game::CATCH_UP_SPEED : 1); ++k) w.rig->tick();
        max_percent = std::max(max_percent, w.game().spectating().receiving_percent());
        if (w.game().game_started() && !w.game().spectating().catching_up() && w.game().state().sim_frame > 10300)
            caught_up = true;
    }
    Game& g = w.game();
    ASSERT_TRUE(g.watching());
    ASSERT_TRUE(caught_up) << g.state().sim_frame << " held: " << g.hold().why() << " in: " << g.inbox().stored_ticks()
                           << " first " << (g.inbox().pending().empty() ? -1 : g.inbox().pending().begin()->first)
                           << " owner " << g._input_owner_peer() << " host at " << host.state().sim_frame;
    EXPECT_GT(max_percent, 50);
    EXPECT_EQ(g.spectating().receiving_percent(), -1);
    EXPECT_EQ(g.spectating().banner(), "SPECTATING   \u00b7   Esc to leave");
    EXPECT_EQ(g.seat_count(), 2);
    EXPECT_EQ(g.local_seat(), -1);
    EXPECT_FALSE(g.play_log().desynced());
    const size_t n = std::min(host.trace().lines().size(), g.trace().lines().size());
    EXPECT_GT(n, 12000u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.trace().lines()[i], g.trace().lines()[i]) << i;
    const size_t h = std::min(host.play_log().turn_hashes().size(), g.play_log().turn_hashes().size());
    EXPECT_GE(h, 2u);
    for (size_t i = 0; i < h; ++i) EXPECT_EQ(host.play_log().turn_hashes()[i], g.play_log().turn_hashes()[i]) << i;
}

TEST(Watcher, NoAnswerAndNoCatchUpRecordFail) {
    // No host game: the snapshot never comes.
    test::LockstepRig net(1);
    Watcher w(net, "Cy");
    for (int i = 0; i < 60 * 22; ++i) {
        net.pump();
        w.rig->tick();
    }
    EXPECT_TRUE(w.game().startup_failed());
    EXPECT_FALSE(w.link->open());
}

}  // namespace qel
