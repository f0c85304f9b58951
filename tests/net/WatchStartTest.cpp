/*
 * Checks how a watcher gets into a match from the host's snapshot: which land it plays on, which
 * settings it takes over and how a start that cannot succeed ends. The first two tests give the
 * game a scripted connection whose snapshot and picture are set before the match starts, and then
 * look at the game and at the requests it made. The last one links two real MultiplayerManagers
 * through a loopback hub and sends unusable snapshots before a good one.
 */
#include <gtest/gtest.h>

#include "app/NullPorts.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "net/MultiplayerManager.h"
#include "platform/det/DetHasher.h"
#include "platform/image/PngCodec.h"
#include "platform/net/BoundedCbor.h"
#include "platform/net/LoopbackPeer.h"

namespace qel {

using nlohmann::json;

namespace {

// A watcher's view of the host, scripted by the test.
class WatchConnection : public NullConnection {
public:
    json snapshot = json::object();
    // No value means the picture has not come yet.
    std::optional<std::vector<uint8_t>> png;
    int png_requests = 0, snapshot_requests = 0;
    bool is_open = true;
    bool open() const override { return is_open; }
    bool spectating() const override { return true; }
    bool is_server() const override { return false; }
    int64_t my_peer() const override { return 3; }
    void request_snapshot() override { ++snapshot_requests; }
    json pending_snapshot() const override { return snapshot; }
    std::optional<std::vector<uint8_t>> pending_terrain_png() const override { return png; }
    void request_terrain_png() override { ++png_requests; }
};

// Only the land's hash varies. Seed 44, turn time 7.0 and the two players are found again in the
// watcher's game, while the password is there to show that it is left out of the setup.
json catch_up_snapshot(int64_t land_hash) {
    return {{"players", {{{"peer", 1}}, {{"peer", 2}}}},
            {"terrain", json::binary({})},
            {"terrain_hash", land_hash},
            {"lockstep",
             {{"sim_seed", 44},
              {"log", json::array({json::array({0, 0, 0, 0, 0, json::array()})})},
              {"settings", {{"players", 2}, {"sim_seed", 44}, {"turn_time", 7.0}, {"password", "hunter2"}}}}}};
}

}  // namespace

TEST(WatchStart, TheLandIsCheckedByTheHostsHashAndAZeroHashAlwaysAsks) {
    const auto land = test::script_arena();
    const int64_t own = DetHasher::hash_bytes(land->bytes());
    const auto host_land = test::flat_land(1280, 480, 300);
    // With an equal hash the watcher keeps its own land and makes no request. `own + 1` is sure to
    // differ, so it asks once. A 0 is not taken as a hash to compare, and it asks as well.
    const struct {
        const char* name;
        int64_t host_hash;
        bool asks;
    } cases[] = {{"same land", own, false}, {"other land", own + 1, true}, {"host hash 0", 0, true}};
    for (const auto& c : cases) {
        auto conn = std::make_shared<WatchConnection>();
        conn->snapshot = catch_up_snapshot(c.host_hash);
        // The picture is on offer in each case, so the "same land" case would also show if it were
        // used without need.
        conn->png = PngCodec::encode(*host_land);
        test::MatchRig rig(json::object(), land,
                           [&](Game& g) { change_ports(g, [&](MatchPorts& p) { p.connection = conn; }); });
        ASSERT_TRUE(rig.start()) << c.name;
        Game& g = *rig.game;
        EXPECT_TRUE(g.watching()) << c.name;
        EXPECT_EQ(conn->png_requests, c.asks ? 1 : 0) << c.name;
        // The host's land went through PNG and back, so equal hashes also mean that no byte
        // changed on the way.
        EXPECT_EQ(g.land_hash(), c.asks ? DetHasher::hash_bytes(host_land->bytes()) : own) << c.name;
        EXPECT_EQ(g.setup().sim_seed, 44) << c.name;
        EXPECT_EQ(g.turn_time_limit(), 7.0) << c.name;
        EXPECT_EQ(g.seat_count(), 2) << c.name;
        EXPECT_FALSE(g.setup().settings.contains("password")) << c.name;
        EXPECT_TRUE(g.spectating().catching_up()) << "a plain \"log\" re-plays too";
    }
}

TEST(WatchStart, FailuresEndTheWatchWithTheirReasons) {
    const struct {
        const char* name;
        json snapshot;
        bool picture_never;
    } cases[] = {
        {"no catch-up record", json{{"players", json::array()}}, false},
        {"land never arrives", catch_up_snapshot(0), true},
    };
    for (const auto& c : cases) {
        auto conn = std::make_shared<WatchConnection>();
        conn->snapshot = c.snapshot;
        test::MatchRig rig(json::object(), test::script_arena(),
                           [&](Game& g) { change_ports(g, [&](MatchPorts& p) { p.connection = conn; }); });
        rig.enter();
        // At most 3000 ticks, ending early on failure. In the second case the hash 0 makes the
        // watcher ask for a picture that `conn` does not have, so the game has to give up waiting
        // by itself.
        for (int i = 0; i < 60 * 50 && !rig.game->startup_failed(); ++i) rig.tick();
        EXPECT_TRUE(rig.game->startup_failed()) << c.name;
        EXPECT_TRUE(rig.game->left_match()) << c.name;
        EXPECT_FALSE(rig.game->game_started()) << c.name;
    }
}

TEST(WatchStart, ABadSnapshotFromTheHostIsDroppedWithALine) {
    auto hub = LoopbackHub::create();
    MultiplayerManager host, watcher;
    host.start(hub->make_peer());
    // Set ahead of start(), so it already holds when the connection comes up.
    watcher.spectating_v = true;
    watcher.start(hub->make_peer());
    for (int i = 0; i < 5; ++i) {
        host.poll();
        watcher.poll();
    }
    const std::vector<std::vector<uint8_t>> bad = {
        {0xff, 0x00},                                 // garbage
        BoundedCbor::encode(json::array({1, 2, 3})),  // not a record
        BoundedCbor::encode(json("text")),            // not a record
    };
    // Called by name, past send_snapshot, so that the raw bytes reach the watcher's handler as
    // they are. Peer 2 is the watcher, the second to join the hub.
    for (const auto& b : bad) host.calls().call(2, "mm_snapshot", json::array({json::binary(b)}));
    // An empty picture must not count as one that has arrived, so the pending picture stays
    // without a value.
    host.calls().call(2, "mm_terrain", json::array({json::binary({})}));
    for (int i = 0; i < 5; ++i) watcher.poll();
    // Looked at before the good snapshot goes out, as that one would hide a bad one that had been
    // stored.
    EXPECT_TRUE(watcher.pending_snapshot().empty());
    EXPECT_FALSE(watcher.pending_terrain_png());
    // The same link still takes a proper record, so the dropped ones did not end the connection.
    host.send_snapshot(2, json{{"map", "x"}});
    for (int i = 0; i < 5; ++i) watcher.poll();
    EXPECT_EQ(watcher.pending_snapshot()["map"], "x");
}

}  // namespace qel
