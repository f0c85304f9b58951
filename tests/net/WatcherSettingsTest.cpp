#include <gtest/gtest.h>

#include "match/MapEventsNode.h"
#include "net/LockstepRig.h"

namespace qel {

using nlohmann::json;

namespace {

// A watcher whose link opens before the host's match has started: it asks
// for its snapshot while the host is still starting up.
struct EarlyWatcher {
    std::shared_ptr<MultiplayerManager> link;
    std::unique_ptr<test::MatchRig> rig;
    explicit EarlyWatcher(test::LockstepRig& net) : link(net.watcher_link("Cy")) {}
    // The watcher's own settings are empty: what it plays comes from the snapshot.
    void enter() {
        rig = std::make_unique<test::MatchRig>(
            json::object(), test::script_arena(),
            [&](Game& g) {
                change_ports(g, [&](MatchPorts& p) { p.connection = link; });
                g.trace().keep_in_memory();
            },
            [&]() {
                MatchNeeds needs;
                needs.connection = link;
                needs.thinks_for_bots = false;
                return MatchAssembly::build(MatchKind::LOCKSTEP_PEER, std::move(needs)).game;
            });
        rig->enter();
    }
    Game& game() { return *rig->game; }
};

const MapEvents* events_of(Game& g) {
    const auto* node = dynamic_cast<const MapEventsNode*>(g.find_child(MapEventsNode::NAME));
    return node ? &node->events : nullptr;
}

}  // namespace

// A watcher that asked before the match began gets the opening snapshot, and
// plays the game's map events (its arena and switches), not its own.
TEST(WatcherSettings, AnEarlyWatcherPlaysTheGamesArenaEvents) {
    test::LockstepRig net(2);
    net.assembled = true;
    EarlyWatcher w(net);
    w.enter();
    // Its request reaches the host before the host's match exists.
    for (int i = 0; i < 10; ++i) {
        w.rig->tick();
        net.pump();
    }
    ASSERT_EQ(net.links[0]->spectators.count(3), 1u);
    ASSERT_EQ(net.links[0]->connected_players.size(), 2u);
    net.make_matches(
        json{{"players", 2}, {"sim_seed", 61}, {"turn_time", 2.0}, {"map", "Verad Izize"}, {"arma_from", 2}});
    for (int i = 0; i < 1500; ++i) {
        net.frame();
        for (int k = 0; k < (w.game().spectating().catching_up() ? Game::CATCH_UP_SPEED : 1); ++k) w.rig->tick();
    }
    Game& host = net.game(0);
    Game& g = w.game();
    ASSERT_TRUE(g.game_started()) << "the watcher got its snapshot";
    ASSERT_TRUE(g.watching());
    const MapEvents* mine = events_of(g);
    const MapEvents* theirs = events_of(host);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(theirs->event_name(), "storm");
    EXPECT_EQ(mine->event_name(), theirs->event_name());
    EXPECT_EQ(mine->start_turn(g), theirs->start_turn(host));
    EXPECT_EQ(mine->hash_entries(), theirs->hash_entries());
    EXPECT_FALSE(g.play_log().desynced());
    const size_t n = std::min(host.trace().lines().size(), g.trace().lines().size());
    EXPECT_GT(n, 600u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.trace().lines()[i], g.trace().lines()[i]) << i;
}

}  // namespace qel
