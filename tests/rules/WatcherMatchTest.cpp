// A watcher's match, assembled by the root, started from the snapshot its
// host sends: every seat is dressed as the host dresses it, its entrance
// too, and the catch-up to the live tick plays muted.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AssembledRig.h"
#include "app/NullPorts.h"
#include "match/MatchEventLog.h"
#include "platform/det/DetHasher.h"
#include "units/Outfit.h"
#include "units/Player.h"

namespace qel {
namespace {

using nlohmann::json;
using test::AssembledRig;

json duel() { return json{{"players", 2}, {"sim_seed", 4}, {"turn_time", 0}}; }

// The host side: it serves and keeps the snapshots it sends.
class HostLink : public NullConnection {
public:
    bool open() const override { return true; }
    bool is_server() const override { return true; }
    void send_snapshot(int64_t, const json& snapshot) override { sent.push_back(snapshot); }
    std::vector<json> sent;
};

// The watcher side: the host's snapshot is waiting for it.
class WatchLink : public NullConnection {
public:
    json snapshot = json::object();
    bool open() const override { return true; }
    bool spectating() const override { return true; }
    bool is_server() const override { return false; }
    int64_t my_peer() const override { return 3; }
    json pending_snapshot() const override { return snapshot; }
};

// The master mute as the match sets it.
class MutesSeen : public MatchEventView {
public:
    std::vector<bool> on;
    void drain(std::span<const MatchEvent> events) override {
        for (const MatchEvent& e : events)
            if (const auto* m = std::get_if<MasterMuteSet>(&e)) on.push_back(m->on);
    }
};

Outfit worn(const char* entrance, const char* colour) {
    json o = Outfit::new_player_dict();
    o["primary_color"] = colour;
    o["entrance"] = entrance;
    return Outfit::from_dict(o);
}

// A host's match some ticks in, and the watcher's match started from the
// snapshot it sent.
struct HostAndWatcher {
    std::shared_ptr<Image> land = test::flat_land(960, 480, 400);
    std::shared_ptr<HostLink> host_link = std::make_shared<HostLink>();
    std::shared_ptr<WatchLink> watch_link = std::make_shared<WatchLink>();
    std::unique_ptr<AssembledRig> host;
    std::unique_ptr<AssembledRig> watcher;

    HostAndWatcher() {
        test::install_content();
        host = std::make_unique<AssembledRig>(MatchKind::LOCKSTEP_PEER, duel(), land, host_link);
    }
    // The snapshot the host sends a watcher now.
    json snapshot() {
        host->game().spectating().send_snapshot(3);
        return host_link->sent.empty() ? json::object() : host_link->sent.back();
    }
    void watch(json snap) {
        snap["terrain_hash"] = DetHasher::hash_bytes(land->bytes());
        watch_link->snapshot = std::move(snap);
        watcher = std::make_unique<AssembledRig>(MatchKind::ONLINE, json::object(), land, watch_link);
    }
};

TEST(WatcherMatch, DressesEachSeatAsTheHostWithItsEntrance) {
    HostAndWatcher m;
    ASSERT_TRUE(m.host->rig->start());
    Game& h = m.host->game();
    h.player(0)->set_outfit(worn("thunder", "123456"));
    h.player(1)->set_outfit(worn("", "abcdef"));
    const json snap = m.snapshot();
    ASSERT_TRUE(snap.contains("players"));
    EXPECT_EQ(snap["players"][0]["outfit"].value("entrance", ""), "thunder");
    EXPECT_FALSE(snap["players"][1]["outfit"].contains("entrance")) << "no entrance, no key";

    m.watch(snap);
    ASSERT_TRUE(m.watcher->rig->start());
    Game& w = m.watcher->game();
    ASSERT_TRUE(w.watching());
    for (int seat : {0, 1}) {
        SCOPED_TRACE(seat);
        ASSERT_TRUE(w.player(seat)->outfit);
        EXPECT_EQ(w.player(seat)->outfit->entrance, h.player(seat)->outfit->entrance);
        EXPECT_EQ(w.player(seat)->outfit->primary_color, h.player(seat)->outfit->primary_color);
    }
}

// The catch-up plays muted and the sound comes back after it; with nothing
// to re-play it comes back at once.
TEST(WatcherMatch, TheCatchUpPlaysMutedAndTheSoundComesBackAfterIt) {
    for (const int replayed : {0, 90}) {
        SCOPED_TRACE(replayed);
        HostAndWatcher m;
        ASSERT_TRUE(m.host->rig->start());
        json snap = m.snapshot();
        ASSERT_TRUE(snap.contains("lockstep"));
        snap["lockstep"].erase("log_runs");
        snap["lockstep"]["log"] = json::array();
        for (int i = 0; i < replayed; ++i)
            snap["lockstep"]["log"].push_back(json::array({0, 0, 0, 0, 0, json::array()}));
        m.watch(snap);
        auto mutes = std::make_shared<MutesSeen>();
        m.watcher->match.events->attach(mutes);
        Game& w = m.watcher->game();
        ASSERT_TRUE(m.watcher->rig->start());
        ASSERT_TRUE(w.watching());
        w.drain_events();
        EXPECT_EQ(w.spectating().catching_up(), replayed > 0);
        for (int i = 0; i < 600 && w.spectating().catching_up(); ++i) m.watcher->rig->tick();
        w.drain_events();
        EXPECT_FALSE(w.spectating().catching_up());
        EXPECT_EQ(mutes->on, (std::vector<bool>{true, false}));
        EXPECT_EQ(w.spectating().receiving_percent(), -1) << "the receiving cover is gone";
    }
}

}  // namespace
}  // namespace qel
