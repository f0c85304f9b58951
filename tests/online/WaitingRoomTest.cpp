/*
 * Drives three waiting rooms, a host and two guests, through seating, options, bots, ready marks,
 * start, countdown, owner requests and join requests. Calls on one room reach the others as
 * messages over the loopback links, so a test pumps before it reads the effect elsewhere. Lobby
 * messages are fed in as JSON text, which stands for what the server would send. A start ends in
 * each room's registry, where the match settings are read back.
 */
#include <gtest/gtest.h>

#include "net/LockstepRig.h"
#include "online/LobbyClient.h"
#include "online/WaitingRoom.h"
#include "units/TeamColors.h"
#include "world/MapRegistry.h"

namespace qel {

using nlohmann::json;

namespace {

// A host and two guests over loopback, each with its own room, lobby client
// (not connected; lobby messages are fed to it) and registry.
struct Rooms {
    // Members are destroyed in reverse order, so the rooms go before the registries, lobby clients
    // and links they were built on.
    test::LockstepRig net{3};
    std::vector<std::unique_ptr<LobbyClient>> lobbies;
    std::vector<std::unique_ptr<MapRegistry>> registries;
    std::vector<std::unique_ptr<WaitingRoom>> rooms;
    // Counts starts by room index, so a room that starts twice shows up as 2.
    std::vector<int> started = {0, 0, 0};
    // Collects the map type and seed of prebuild calls from the three rooms together, in call
    // order.
    std::vector<std::pair<int, int64_t>> prebuilt;

    Rooms() {
        for (int i = 0; i < 3; ++i) {
            lobbies.push_back(std::make_unique<LobbyClient>());
            registries.push_back(std::make_unique<MapRegistry>());
            rooms.push_back(std::make_unique<WaitingRoom>(*net.links[i], *lobbies[i], *registries[i]));
            rooms[i]->on_start = [this, i] { ++started[i]; };
            rooms[i]->prebuild = [this](int type, int64_t seed) { prebuilt.push_back({type, seed}); };
        }
    }
    // Delivers messages in several rounds, because a guest's request must reach the host and the
    // host's answer must travel back.
    void pump(int n = 20) {
        for (int i = 0; i < n; ++i) net.pump();
    }
    WaitingRoom& host() { return *rooms[0]; }
    // The index isn't the peer number: index 0 is the host, peer 1, so guest(1) is peer 2 and
    // guest(2) is peer 3.
    WaitingRoom& guest(int i) { return *rooms[i]; }
    MultiplayerManager& link(int i) { return *net.links[i]; }
};

}  // namespace

TEST(WaitingRoom, SeatsSidesAndColoursForTeamsBotsAndWatchers) {
    struct Case {
        const char* what;
        json options;
        bool p3_watches;
        std::vector<int64_t> peers;  // 0: a bot, -1: empty
        std::vector<int> sides;
        std::vector<Color> colours;
    };
    const Color red = Color::from_rgba8(255, 0, 0), blue = Color::from_rgba8(0, 0, 255),
                orange = Color::from_rgba8(255, 136, 0), sky = Color::from_rgba8(0, 136, 255);
    // In the second case peer 2 chose side 0. Peer 1 then joins the empty side 1, and peer 3 goes
    // to side 0 on the tie. The bot is on side 1, and the seats alternate between sides: 2, 1, 3,
    // bot. In the third case peers 1 and 3 land on side 0 and peer 2 on side 1; with two seats,
    // side 0 drops peer 3.
    std::vector<Case> cases = {
        {"free for all, a bot and an empty seat",
         {{"players", 5}, {"online_bots", {1}}},
         false,
         {1, 2, 3, 0, -1},
         {-1, -1, -1, -1, -1},
         {TeamColors::get_ffa_color(0), TeamColors::get_ffa_color(1), TeamColors::get_ffa_color(2),
          TeamColors::get_ffa_color(3), TeamColors::get_ffa_color(4)}},
        {"teams: a chosen side, the rest to the smaller side, a bot with a side",
         {{"players", 4}, {"teams", true}, {"sides", {{"2", 0}}}, {"online_bots", {2}}, {"bot_sides", {1}}},
         false,
         {2, 1, 3, 0},
         {0, 1, 0, 1},
         {red, blue, orange, sky}},
        {"teams over the seat count: the larger side loses its last entry",
         {{"players", 2}, {"teams", true}},
         false,
         {1, 2},
         {0, 1},
         {red, blue}},
        {"a watcher takes no seat",
         {{"players", 3}},
         true,
         {1, 2, -1},
         {-1, -1, -1},
         {TeamColors::get_ffa_color(0), TeamColors::get_ffa_color(1), TeamColors::get_ffa_color(2)}},
    };
    for (const Case& c : cases) {
        Rooms r;
        // The watcher steps aside and the host hears of it before the options are applied, so the
        // seats are worked out from two players.
        if (c.p3_watches) {
            r.guest(2).set_spectating(true);
            r.pump();
        }
        ASSERT_TRUE(r.host().apply_options(c.options)) << c.what;
        r.pump();
        // A guest works out its seats from what the host sent, so it must arrive at the same table
        // as the host.
        for (WaitingRoom* room : {&r.host(), &r.guest(1)}) {
            auto seats = room->seats();
            ASSERT_EQ(seats.size(), c.sides.size()) << c.what;
            for (size_t i = 0; i < seats.size(); ++i) {
                const int64_t want = c.peers[i];
                if (want > 0) {
                    EXPECT_EQ(seats[i].peer, want) << c.what << " seat " << i;
                } else if (want == 0) {
                    EXPECT_GE(seats[i].bot, 0) << c.what << " seat " << i;
                } else {
                    // An empty seat still has a side and a colour, checked below; it is told apart
                    // by its empty name.
                    EXPECT_TRUE(seats[i].name.empty()) << c.what << " seat " << i;
                }
                EXPECT_EQ(seats[i].side, c.sides[i]) << c.what << " seat " << i;
                EXPECT_EQ(seats[i].colour, c.colours[i]) << c.what << " seat " << i;
            }
        }
        EXPECT_EQ(r.host().spectators().size(), c.p3_watches ? 1u : 0u) << c.what;
    }
}

TEST(WaitingRoom, OnlyTheHostSetsOptionsAndThePasswordNeverLeaves) {
    Rooms r;
    // The refusal comes back at once from the guest's own room, with no round trip to the host.
    EXPECT_FALSE(r.guest(1).apply_options({{"turn_time", 5}}));
    ASSERT_TRUE(r.host().apply_options(
        {{"players", 3}, {"turn_time", 45}, {"password", "hunter2"}, {"evil", "x"}, {"map", "Grassy Hills"}}));
    r.pump();
    // The password is held apart from the settings, so the host can still read it while the shared
    // settings lack it, even in the host's own copy.
    EXPECT_EQ(r.host().password(), "hunter2");
    for (int i = 0; i < 3; ++i) {
        const json& s = r.rooms[i]->settings();
        EXPECT_EQ(s.value("turn_time", 0), 45) << i;
        EXPECT_FALSE(s.contains("password")) << i;
        // Unknown keys are dropped one by one; the valid ones beside them still apply.
        EXPECT_FALSE(s.contains("evil")) << i;
    }
    // Options that aren't a JSON object are refused whole, and the earlier settings stay.
    EXPECT_FALSE(r.host().apply_options(json::array({1})));
    EXPECT_EQ(r.host().settings().value("turn_time", 0), 45);
}

TEST(WaitingRoom, SidesAndBotsAreChosenThroughTheHost) {
    Rooms r;
    r.host().apply_options({{"players", 4}, {"teams", true}});
    r.guest(1).choose_side(1);
    r.pump();
    // Sides are keyed by peer number as text, so guest(1) appears under "2".
    EXPECT_EQ(r.host().settings()["sides"]["2"], 1);
    ASSERT_TRUE(r.host().add_bot(2, 3));
    EXPECT_FALSE(r.host().add_bot(1));  // three people and a bot fill four seats
    // The first argument is the bot's place in the bot list, the second its side.
    ASSERT_TRUE(r.host().set_bot_side(0, 0));
    r.pump();
    // Read from a guest, which shows that the bot's profile and side crossed the link.
    auto seats = r.guest(2).seats();
    ASSERT_EQ(seats.size(), 4u);
    int bots = 0;
    for (const auto& s : seats) {
        if (s.bot < 0) continue;
        ++bots;
        EXPECT_EQ(s.profile, 3);
        EXPECT_EQ(s.side, 0);
        EXPECT_FALSE(s.name.empty());
    }
    EXPECT_EQ(bots, 1);
    // There is one bot, at index 0, so index 4 is out of range and nothing is removed.
    EXPECT_FALSE(r.host().remove_bot(4));
    ASSERT_TRUE(r.host().remove_bot(0));
    EXPECT_TRUE(r.host().settings()["online_bots"].empty());
}

TEST(WaitingRoom, StartWaitsForReadyPlayersAndHandsTheSettingsOn) {
    Rooms r;
    // Only the host's lobby client gets the tuning. The guests can have it in their settings later
    // only because the start hands it on.
    r.lobbies[0]->handle_text(json{{"t", "welcome"}, {"tuning", {{"spells", {{"12", {{"damage_max", 30}}}}}}}}.dump());
    r.host().apply_options({{"players", 3}, {"password", "pw"}});
    r.pump();
    // The guests aren't ready yet. The host never marks itself ready in this test, so its own mark
    // isn't needed to start.
    EXPECT_FALSE(r.host().can_start());
    EXPECT_FALSE(r.guest(1).can_start());
    r.guest(1).set_ready(true);
    r.guest(2).set_ready(true);
    r.pump();
    ASSERT_TRUE(r.host().can_start());
    ASSERT_TRUE(r.host().start());
    // The guests start when the host's message arrives, so their counts are right only after this
    // pump.
    r.pump();
    EXPECT_EQ(r.started, (std::vector<int>{1, 1, 1}));
    for (int i = 0; i < 3; ++i) {
        json s = r.registries[i]->get_meta(MapRegistry::GAME_SETTINGS);
        EXPECT_TRUE(s.contains("sim_seed")) << i;
        EXPECT_FALSE(s.contains("password")) << i;
        EXPECT_EQ(s["tuning"]["spells"]["12"]["damage_max"], 30) << i;
    }
    // A room that has started refuses a second start, so the match can't begin twice.
    EXPECT_FALSE(r.host().start());
}

// The host settles the seed as the room opens, so a classic arena's picture
// is built in the background with the seed the match then plays.
TEST(WaitingRoom, TheArenaPrebuildsWithTheSeedTheMatchPlays) {
    Rooms r;
    r.host().apply_options({{"players", 3}, {"map", "Grassy Hills"}});
    r.pump();
    // Checked before anyone is ready: the prebuild must come from opening the room, not from the
    // start.
    ASSERT_FALSE(r.prebuilt.empty()) << "the prebuild never started";
    r.guest(1).set_ready(true);
    r.guest(2).set_ready(true);
    r.pump();
    ASSERT_TRUE(r.host().start());
    r.pump();
    const json s = r.registries[1]->get_meta(MapRegistry::GAME_SETTINGS);
    // A seed of -1, or none at all, means the map has no seed of its own; the arena then uses
    // sim_seed.
    const int64_t map_seed = s.value("seed", int64_t{-1});
    // The last prebuild counts, since earlier calls may have used settings that were replaced
    // since.
    EXPECT_EQ(r.prebuilt.back().second, map_seed >= 0 ? map_seed : s["sim_seed"].get<int64_t>());
    EXPECT_EQ(r.prebuilt.back().first, 0);
}

TEST(WaitingRoom, ARankedDedicatedHostCountsDownWithoutControls) {
    Rooms r;
    r.link(0).dedicated = true;
    // A dedicated host doesn't play, so its own entry, peer 1, is taken out. Peers 2 and 3 remain,
    // enough for a match.
    r.link(0).connected_players.erase(1);
    r.lobbies[0]->handle_text(json{{"t", "match_ok"}, {"id", "r1"}, {"ranked", true}}.dump());
    r.pump();
    EXPECT_FALSE(r.host().shows_controls());
    // The countdown begins without a ready mark or a call to start().
    ASSERT_EQ(r.host().countdown(), 3);
    r.host().tick(0.6);
    r.host().tick(0.6);
    // The two ticks add up to 1.2 seconds, so the count drops once, from 3 to 2. Time must add up
    // across ticks, as neither is a full second.
    EXPECT_EQ(r.host().countdown(), 2);
    EXPECT_EQ(r.started[0], 0);
    r.host().tick(1.0);
    EXPECT_EQ(r.host().countdown(), 1);
    r.host().tick(1.0);
    r.pump();
    EXPECT_EQ(r.started, (std::vector<int>{1, 1, 1}));
}

TEST(WaitingRoom, TheCountdownWaitsForTwoPlayersAndAnEmptiedMatchLeaves) {
    Rooms r;
    r.link(0).dedicated = true;
    r.link(0).connected_players.erase(1);
    r.lobbies[0]->handle_text(json{{"t", "match_ok"}, {"id", "r1"}, {"ranked", true}}.dump());
    r.guest(1).set_spectating(true);
    r.guest(2).set_spectating(true);
    r.pump();
    // With both guests watching there are no players, so the countdown is empty rather than stuck
    // at 3.
    EXPECT_FALSE(r.host().countdown());
    // Ten seconds pass, well over the three of a countdown, and still nothing may start.
    for (int i = 0; i < 10; ++i) r.host().tick(1.0);
    EXPECT_EQ(r.started[0], 0);
    std::string left;
    r.host().on_leave = [&](const std::string& tab, const std::string&) { left = tab; };
    r.lobbies[0]->handle_text(json{{"t", "match_void"}, {"text", "No rating change."}}.dump());
    r.host().tick(0.1);
    EXPECT_EQ(left, "Ranked");
}

TEST(WaitingRoom, OwnerRequestsComeOnlyFromTheOwnersAccount) {
    Rooms r;
    r.host().apply_options({{"owner", "Alice"}, {"turn_time", 30}});
    // The host knows who a peer is from these accounts, keyed by peer number. The owner's name
    // matches without regard to case: "Alice" owns the room as "alice".
    r.link(0).accounts["2"] = {{"user", "alice"}};
    r.link(0).accounts["3"] = {{"user", "mallory"}};
    // A guest judges its own ownership by the user name of its lobby client, so both ends need the
    // names.
    r.lobbies[1]->user = "Alice";
    r.lobbies[2]->user = "Mallory";
    r.pump();
    EXPECT_TRUE(r.guest(1).is_owner());
    EXPECT_FALSE(r.guest(2).is_owner());
    // True means the request was sent; the host's settings change once it is pumped.
    EXPECT_TRUE(r.guest(1).apply_options({{"turn_time", 20}, {"password", "x"}}));
    EXPECT_FALSE(r.guest(2).apply_options({{"turn_time", 99}}));
    // A forged request from someone else is refused by the host.
    r.link(2).calls().call(1, "room_owner", json::array({{{"op", "options"}, {"options", {{"turn_time", 99}}}}}));
    r.pump();
    // The owner's 20 replaced the 30, and neither of the two tries at 99 got through.
    EXPECT_EQ(r.host().settings()["turn_time"], 20);
    // The owner's request also carried a password, which the host didn't take over.
    EXPECT_TRUE(r.host().password().empty());
}

TEST(WaitingRoom, JoinRequestsAreShownInTheRoom) {
    Rooms r;
    json asked;
    r.host().on_join_request = [&](const json& m) { asked = m; };
    // The lobby names the asker by its connection number.
    r.lobbies[0]->handle_text(json{{"t", "join_request"}, {"game", 3}, {"user", "Zed"}, {"from", 5}}.dump());
    EXPECT_EQ(asked["from"], 5);
    EXPECT_EQ(asked["user"], "Zed");
    r.lobbies[0]->handle_text(json{{"t", "join_request"}, {"from", {{"x", 1}}}}.dump());
    // A message whose "from" is an object isn't passed on, so the earlier request is still the one
    // held.
    EXPECT_EQ(asked["from"], 5);
}

}  // namespace qel
