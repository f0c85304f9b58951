// The match's online side: the seat plan's computer players, the ranked
// verdict each seated player reports, leaving after the verdict, and the
// headless host's display parts.

#include <gtest/gtest.h>

#include "app/NullPorts.h"
#include "app/MatchAssembly.h"
#include "bot/BotClock.h"
#include "bot/BotSeating.h"
#include "match/Game.h"
#include "match/ServerMode.h"
#include "net/LockstepRig.h"
#include "platform/gfx/CanvasItem.h"
#include "server/LobbyHarness.h"

namespace qel {
namespace {

using nlohmann::json;

// A connection with a fixed roster: peers 1..n, none spectating.
class RosterConnection : public NullConnection {
public:
    // The local peer need not be in the roster: two peers with me = 3 gives a connection whose own
    // id has no entry, as the watcher case below uses.
    explicit RosterConnection(int peers, int64_t me = 1) : _me(me) {
        for (int p = 1; p <= peers; ++p)
            _roster.push_back({{"peer", p}, {"name", "P" + std::to_string(p)}, {"spectating", false}});
    }
    bool open() const override { return true; }
    bool is_server() const override { return _me == 1; }
    int64_t my_peer() const override { return _me; }
    json roster() const override { return _roster; }

private:
    json _roster = json::array();
    int64_t _me;
};

class RecordingLobby : public MatchLobby {
public:
    bool ranked = true;
    std::vector<std::string> results;
    int leaves = 0;
    bool is_ranked() const override { return ranked; }
    void report_result(const std::string& winner) override {
        results.push_back(winner);
        // After a report is_ranked() answers false, so a caller that asks first sends no second
        // verdict. The results list still records each call that does arrive.
        ranked = false;
    }
    void match_leave() override { ++leaves; }
};

TEST(OnlineBotLevels, FollowTheSettingsAndTheSeatsPeopleLeave) {
    struct Case {
        const char* what;
        bool online;
        int peers;
        json bots;
        std::vector<int> levels;
    };
    // The settings give six seats, and bots get what the roster leaves. Five people leave 6 - 5 =
    // 1, so the list {2, 2, 2} is cut to {2}. Out-of-range levels are pulled to the nearest bound:
    // 5 becomes 2 and -3 becomes 0. A string in place of the list counts as no bots.
    const std::vector<Case> cases = {
        {"two people, two bots", true, 2, json::array({1, 2}), {1, 2}},
        {"levels clamped to 0..2", true, 2, json::array({5, -3}), {2, 0}},
        {"five people leave one seat", true, 5, json::array({2, 2, 2}), {2}},
        {"six people leave none", true, 6, json::array({1}), {}},
        {"offline has none", false, 2, json::array({1}), {}},
        {"not a list", true, 2, json("2"), {}},
    };
    for (const Case& c : cases) {
        Game g{MatchRules{}};
        // No match is played, on purpose: the online rules of a bare controller.
        MatchAssembly::bind_controller_only(g);
        g.lockstep_session().set_online(c.online);
        change_ports(g, [&](MatchPorts& p) { p.connection = std::make_shared<RosterConnection>(c.peers); });
        change_setup(g, [&](MatchSetup& s) { s.settings = {{"players", 6}, {"online_bots", c.bots}}; });
        EXPECT_EQ(g.seat_builder().online_bot_levels(), c.levels) << c.what;
    }
}

TEST(OnlineBots, EveryPeerSeatsThePlansComputerPlayerAndTheHostPlaysIt) {
    test::LockstepRig net(2);
    ASSERT_TRUE(test::eventually([&] {
        net.pump();
        return net.rosters_whole();
    }));
    // Three seats with two people leave seat 2 for the one planned bot, which the checks below
    // expect on both peers.
    net.make_matches(
        json{{"players", 3}, {"online_bots", {1}}, {"sim_seed", 41}, {"turn_time", 3.0}, {"round_limit", 2}},
        [](Game& g) { BotSeating::install(g, BotClocks::counted(1000)); });
    ASSERT_TRUE(test::eventually(
        [&] {
            net.frame();
            return net.game(0).game_started() && net.game(1).game_started();
        },
        std::chrono::seconds(20)));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(net.game(i).seat_count(), 3);
        EXPECT_EQ(net.game(i).seating().bot_seats(), std::vector<int>{2});
        EXPECT_TRUE(net.game(i).is_bot(2));
        EXPECT_FALSE(net.game(i).is_bot(0));
    }
    // The bot's turn passes on both peers alike (its samples come from the host).
    ASSERT_TRUE(test::eventually(
        [&] {
            net.frame();
            return net.game(0).turns().number() >= 4 && net.game(1).turns().number() >= 4;
        },
        std::chrono::seconds(90)));
    // One peer may have finished a turn more than the other when the wait ends, so only the shared
    // beginning is compared: logs of 4 and 3 hashes compare 3. The assertion on n keeps the loop
    // from passing with next to nothing to compare.
    const size_t n = std::min(net.game(0).play_log().turn_hashes().size(), net.game(1).play_log().turn_hashes().size());
    ASSERT_GT(n, 2u);
    for (size_t k = 0; k < n; ++k)
        EXPECT_EQ(net.game(0).play_log().turn_hashes()[k], net.game(1).play_log().turn_hashes()[k]) << k;
    EXPECT_FALSE(net.game(0).play_log().desynced() || net.game(1).play_log().desynced());
}

// A ranked match's seats as an online match has them: seat 0 is peer 1, seat 1 peer 2.
struct RankedGame {
    Game g{MatchRules{}};
    // Shared with the game's ports, so a test can read what was reported after the call.
    std::shared_ptr<RecordingLobby> lobby = std::make_shared<RecordingLobby>();
    // Seat and peer id are given apart, so a case can describe a host without a seat (-1, 1) or a
    // third peer that watches (0, 3).
    explicit RankedGame(int local_seat, int64_t me) {
        // No match is played, on purpose: the online rules of a bare controller.
        MatchAssembly::bind_controller_only(g);
        g.lockstep_session().set_online(true);
        change_ports(g, [&](MatchPorts& p) {
            p.connection = std::make_shared<RosterConnection>(2, me);
            p.match_lobby = lobby;
        });
        g.seating().set_peers({{0, 1}, {1, 2}});
        g.set_local_seat(local_seat);
        // Two null entries give the player list its length for both seats without any player
        // objects behind them.
        g.state().players.resize(2, nullptr);
    }
};

TEST(RankedReports, EverySeatedPlayerReportsTheVerdict) {
    struct Case {
        const char* what;
        int local_seat;
        int64_t me;
        bool watching;
        int winner;
        std::vector<std::string> sent;
    };
    // The winner is a seat, and the report carries that seat's roster name: seat 1 belongs to peer
    // 2, hence "P2". A draw is still one report, holding an empty string, whereas an empty list
    // means report_result() was not called at all. The watcher keeps local seat 0, so having a
    // seat number is not enough to report.
    const std::vector<Case> cases = {
        {"the host's player", 0, 1, false, 1, {"P2"}},        {"the joining player too", 1, 2, false, 0, {"P1"}},
        {"a draw is an empty winner", 1, 2, false, -1, {""}}, {"a dedicated host has no seat", -1, 1, false, 0, {}},
        {"a watcher reports nothing", 0, 3, true, 0, {}},
    };
    for (const Case& c : cases) {
        RankedGame r(c.local_seat, c.me);
        r.g.spectating().set_watching(c.watching);
        r.g.lobby_report().report_ranked(c.winner);
        EXPECT_EQ(r.lobby->results, c.sent) << c.what;
    }
    // Seat and peer are those of the first case above, which does report, so the ranked flag alone
    // makes the difference.
    RankedGame unranked(0, 1);
    unranked.lobby->ranked = false;
    unranked.g.lobby_report().report_ranked(0);
    EXPECT_TRUE(unranked.lobby->results.empty());
}

TEST(RankedReports, LeavingAfterTheVerdictIsNoLeave) {
    RankedGame before(0, 1);
    before.g.lobby_report().leave_ranked();
    EXPECT_EQ(before.lobby->leaves, 1);
    RankedGame after(0, 1);
    // Setting game_over is enough to turn the leave into a no-op; no verdict has to be reported
    // first.
    after.g.state().game_over = true;
    after.g.lobby_report().leave_ranked();
    EXPECT_EQ(after.lobby->leaves, 0);
}

TEST(ServerMode, SwitchesOffTheDisplayPartsThatExist) {
    Game g{MatchRules{}};
    // No match is played, on purpose: the online rules of a bare controller.
    MatchAssembly::bind_controller_only(g);
    // All four nodes are plain CanvasItems, so their names are what tells the display parts from
    // the rest. The game owns them; the pointers are for checking.
    auto* hud = g.add(std::make_unique<CanvasItem>("HUD"));
    auto* water = g.add(std::make_unique<CanvasItem>("Water"));
    auto* menu = g.add(std::make_unique<CanvasItem>(ServerMode::PAUSE_MENU_NAME));
    auto* other = g.add(std::make_unique<CanvasItem>("Terrain"));
    // Processing is turned on first, so finding it off later proves that the call did it.
    // "Terrain" is the control that must stay on.
    for (Node* n : std::initializer_list<Node*>{hud, water, menu, other}) n->set_process(true);
    // The returned count is not the number of nodes turned off: 2 comes back while three nodes end
    // up hidden and idle.
    EXPECT_EQ(ServerMode::switch_off_display(g), 2);
    for (CanvasItem* off : {hud, water, menu}) {
        EXPECT_FALSE(off->is_processing()) << off->name();
        EXPECT_FALSE(off->is_visible()) << off->name();
    }
    EXPECT_TRUE(other->is_processing());
    EXPECT_TRUE(other->is_visible());
}

}  // namespace
}  // namespace qel
