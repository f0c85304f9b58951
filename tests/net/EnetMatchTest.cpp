/*
 * Plays a two-peer match over real ENet connections on the local address, with loss set on both
 * ends and a LaggedPeer around each, and checks that both games end alike. Joining runs on a
 * made-up millisecond clock, while the match itself runs on elapsed real time. The outcome, turn
 * hashes and tick traces are then compared between the peers.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "net/LockstepRig.h"
#include "platform/net/EnetPeer.h"
#include "platform/net/NetLag.h"

namespace qel {

using nlohmann::json;

TEST(EnetMatch, TwoPeersFinishInStepThroughJitterAndLoss) {
    auto host = EnetPeer::host(0, "127.0.0.1");
    ASSERT_TRUE(host);
    auto client = EnetPeer::connect("127.0.0.1", host->port());
    ASSERT_TRUE(client);
    host->set_loss(5.0);
    client->set_loss(5.0);
    double* clock = nullptr;
    std::vector<std::unique_ptr<PacketPeer>> peers;
    // The lagged peers need a clock before the rig that owns net_ms exists. Capturing the pointer
    // by reference lets them see it once it is set; until then they read 0.
    auto now = [&clock]() { return clock ? *clock : 0.0; };
    const NetLagConfig lag{20.0, 200.0, 300.0, 0.0};
    peers.push_back(std::make_unique<LaggedPeer>(std::move(host), lag, now, 1));
    peers.push_back(std::make_unique<LaggedPeer>(std::move(client), lag, now, 2));
    test::LockstepRig net(std::move(peers));
    clock = &net.net_ms;
    for (int i = 0; i < 2000000 && !net.rosters_whole(); ++i) {
        net.net_ms += 1.0;
        net.pump();
    }
    ASSERT_TRUE(net.rosters_whole());
    // Short turns and a round limit, so the match ends.
    net.make_matches(json{{"players", 2}, {"sim_seed", 404}, {"turn_time", 2.0}, {"round_limit", 3}});
    // Both clocks follow real time here, as the network's resends do.
    const auto t0 = std::chrono::steady_clock::now();
    // Match time is added to the milliseconds already spent joining, so the link clock never jumps
    // back: with a base of 500, 1.25 s into the match gives 1750.
    const double base_ms = net.net_ms;
    double last = 0.0;
    for (int i = 0; i < 4000000 && !(net.game(0).state().game_over && net.game(1).state().game_over); ++i) {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        net.net_ms = base_ms + now * 1000.0;
        for (auto& r : net.rigs) {
            r->wall += now - last;
            r->driver.run_ticks(1);
        }
        last = now;
        // Leaving the loop after a minute lets a stuck match fail below with both games' state
        // printed.
        if (now > 60.0) break;
    }
    Game& a = net.game(0);
    Game& b = net.game(1);
    ASSERT_TRUE(a.state().game_over) << a.state().sim_frame << " " << a.turns().number() << " " << a.hold().why()
                                     << " / " << b.state().sim_frame << " " << b.turns().number() << " "
                                     << b.hold().why() << " in " << a.inbox().stored_ticks() << "/"
                                     << b.inbox().stored_ticks();
    ASSERT_TRUE(b.state().game_over);
    EXPECT_EQ(a.state().game_winner, b.state().game_winner);
    EXPECT_FALSE(a.play_log().desynced());
    EXPECT_FALSE(b.play_log().desynced());
    ASSERT_EQ(a.play_log().turn_hashes().size(), b.play_log().turn_hashes().size());
    EXPECT_EQ(a.play_log().turn_hashes(), b.play_log().turn_hashes());
    // One trace may be longer, so only the shared part is compared; the minimum stops an almost
    // empty trace from passing.
    const size_t n = std::min(a.trace().lines().size(), b.trace().lines().size());
    EXPECT_GT(n, 500u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(a.trace().lines()[i], b.trace().lines()[i]) << i;
}

}  // namespace qel
