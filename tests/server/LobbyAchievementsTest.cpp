// Server achievements and trophies: the rules on rows and accounts, and the
// intake of reports and trophies against a running server.

#include <gtest/gtest.h>

#include "server/LobbyClock.h"
#include "server/LobbyHarness.h"
#include "server/ServerAchievements.h"

namespace qel::test {
namespace {

// 1 and 2 are judged in the match (1 only from rating 1600); the others are
// profile rules.
const json TABLE = {{"achievements",
                     {{{"id", 1}, {"by", "game"}, {"rating", 1600}, {"name", "High Flyer"}, {"points", 10}},
                      {{"id", 2}, {"by", "game"}, {"name", "Scorcher"}, {"points", 5}},
                      {{"id", 3}, {"rule", "wins"}, {"goal", 2}},
                      {{"id", 4}, {"rule", "prestige"}, {"goal", 10}},
                      {{"id", 5}, {"rule", "rating_wins"}, {"goal", 1600}, {"wins", 1}},
                      {{"id", 6}, {"rule", "maps"}, {"goal", 2}},
                      {{"id", 7}, {"rule", "damage"}, {"goal", 150000}},
                      {{"id", 8}, {"rule", "streak"}, {"goal", 2}}}}};

// Keys each entry by its id, the form apply_row and due take. Both of those tests and the running
// server in the fixture below therefore work from the same TABLE.
ServerAchievements::Table table() {
    ServerAchievements::Table t;
    for (const json& entry : TABLE["achievements"]) t[entry["id"].get<int64_t>()] = entry;
    return t;
}

TEST(ServerAchievementsTest, PrestigeIsCappedAtTen) {
    // The pairs fit one plus the whole part of sqrt(xp / 50): 200 gives 1 + 2 = 3, and 4049 falls
    // one short of the 4050 needed for 10. By that rule 5000 would be 11, so it shows the cap, and
    // negative xp counts as none.
    const std::pair<int64_t, int64_t> cases[] = {{5000, 10}, {200, 3}, {0, 1}, {-50, 1}, {50, 2}, {4049, 9}};
    for (auto [xp, level] : cases) EXPECT_EQ(ServerAchievements::prestige(xp), level) << xp;
}

TEST(ServerAchievementsTest, RowsAddClampedTotalsAndGameJudgedIds) {
    ServerAchievements::Table t = table();
    // A rating of 1500 is below the 1600 that id 1 asks for, so the row's claim to id 1 must be
    // turned down while id 2 goes through.
    json account = {{"name", "Alice"}, {"rating", 1500}};
    int64_t streak = 0;
    // Each list mixes good and bad entries: "x" is no id, 99 is not in the table, and the best
    // values for "3" and "zz" belong to nothing judged in the match. The bad ones are dropped
    // without losing the rest of the row.
    json row = {{"user", "alice"},
                {"won", true},
                {"damage", 500000},
                {"book", {3, 1, 2}},
                {"earned", {1, 2, 3, "x", 99}},
                {"best", {{"2", 99999999}, {"3", 5}, {"zz", 1}}}};
    // The account is changed in place and the streak is passed separately, as a running count that
    // the call updates. Only newly granted ids come back.
    auto grants = ServerAchievements::apply_row(t, account, row, "Grassy Hills", streak);
    EXPECT_EQ(grants, std::vector<int64_t>{2});  // 1 is over the rating, 3 not judged in the match
    // One row adds at most 100000 damage, so the 500000 sent is cut down.
    EXPECT_EQ(account["ach_stats"]["damage"], 100000);
    EXPECT_EQ(account["ach_stats"]["wins"], 1);
    // The key keeps the book in the order sent, unsorted. It marks which book the list of maps was
    // gathered with.
    EXPECT_EQ(account["ach_stats"]["maps_key"], "3,1,2");
    EXPECT_EQ(account["ach_best"], (json{{"2", 10000000}}));
    EXPECT_EQ(streak, 1);

    // The same map with the same book counts once; another book starts over.
    struct Step {
        json book;
        const char* map;
        bool won;
        json maps;
        int64_t streak;
    };
    // The steps carry on from the row above, so Grassy Hills is already counted and the streak
    // starts at 1. "Random" never joins the maps though the win still counts, and a lost game adds
    // no map and sets the streak to 0.
    const Step steps[] = {
        {{3, 1, 2}, "Grassy Hills", true, {"Grassy Hills"}, 2},
        {{3, 1, 2}, "Frost Peak", true, {"Grassy Hills", "Frost Peak"}, 3},
        {{3, 1, 2}, "Random", true, {"Grassy Hills", "Frost Peak"}, 4},
        {{4}, "Frost Peak", true, {"Frost Peak"}, 5},
        {{4}, "Grassy Hills", false, {"Frost Peak"}, 0},
    };
    for (const Step& s : steps) {
        ServerAchievements::apply_row(t, account, {{"user", "alice"}, {"won", s.won}, {"book", s.book}}, s.map, streak);
        EXPECT_EQ(account["ach_stats"]["maps"], s.maps) << s.map;
        EXPECT_EQ(streak, s.streak) << s.map;
    }
    // The best streak outlives the loss in the last step, which reset only the running one.
    EXPECT_EQ(account["ach_stats"]["best_streak"], 5);
    // One win from the first row and four from the steps.
    EXPECT_EQ(account["ach_stats"]["wins"], 5);
}

TEST(ServerAchievementsTest, ProfileRulesOnTheStoredTotals) {
    ServerAchievements::Table t = table();
    struct Case {
        json account;
        std::vector<int64_t> due;
    };
    // Ids 1 and 2 never fall due here because they are judged in the match. One win at rating 1600
    // meets id 5 but not id 3, which needs two; 200 xp is only prestige 3 of the 10 that id 4
    // needs. Stats that are not an object count as empty.
    const Case cases[] = {
        {json::object(), {}},
        {{{"ach_stats", {{"wins", 2}}}}, {3}},
        {{{"xp", 5000}}, {4}},
        {{{"xp", 200}}, {}},
        {{{"rating", 1600}, {"ach_stats", {{"wins", 1}}}}, {5}},
        {{{"ach_stats", {{"maps", {"a", "b"}}, {"damage", 150000}, {"best_streak", 2}}}}, {6, 7, 8}},
        {{{"ach_stats", "broken"}}, {}},
    };
    // The comparison includes order, so due must list the ids ascending.
    for (const Case& c : cases) EXPECT_EQ(ServerAchievements::due(t, c.account), c.due) << c.account.dump();
}

class LobbyAchievementsTest : public LobbyTest {
protected:
    // Runs before the test body, so the table and its path are in place by the time a test calls
    // start().
    void SetUp() override {
        lobby.config.achievements_path = lobby.data_dir() / "achievements.json";
        write_text(lobby.config.achievements_path, TABLE.dump());
    }
    // The damage is above the cap for one row, so every counted report adds exactly 100000 and the
    // stored total tells how many were accepted.
    static json row(const std::string& user, bool won = false) {
        return {{"user", user}, {"won", won}, {"damage", 500000}, {"earned", {2}}};
    }
    // Only sends. A caller must settle or wait for an answer before it looks at the account files.
    void report(Peer& host, const json& rows) {
        host.send({{"t", "achievement_report"}, {"ranked", false}, {"map", "Grassy Hills"}, {"players", rows}});
    }
};

TEST_F(LobbyAchievementsTest, ReportsCountForTheRoomOfAGameUnderWayOnce) {
    start();
    auto alice = player("Alice");
    auto bob = player("Bob");
    auto carol = player("Carol");
    alice->send({{"t", "host_game"}, {"title", "Duel"}});
    alice->send({{"t", "relay_open"}});
    int64_t room = alice->wait_for("relay_ok").value("room", int64_t(0));
    bob->send({{"t", "relay_join"}, {"room", room}});
    ASSERT_EQ(bob->wait_for("relay_ok|relay_fail").value("t", ""), "relay_ok");
    // Carol is logged in but never joins the relay room, so her row must be ignored while the
    // other two count.
    json rows = {row("alice", true), row("bob"), row("carol")};
    // Not under way yet, and a member that does not host: nothing.
    report(*alice, rows);
    report(*bob, rows);
    alice->settle();
    EXPECT_FALSE(lobby.account_file("alice").contains("ach"));
    alice->send({{"t", "update_game"}, {"status", "playing"}});
    report(*alice, rows);
    for (Peer* member : {alice.get(), bob.get()}) {
        // Both members hear of their own unlock, though only the host sent the report.
        json got = member->wait_for("achievement");
        EXPECT_EQ(got.value("id", 0), 2);
        EXPECT_EQ(got.value("date", "").size(), 10u);
        // Other chat lines may arrive first and are skipped. The is_object check ends the loop if
        // no further message comes.
        json chat = member->wait_for("chat");
        while (chat.is_object() && chat.value("text", "").rfind("Achievement", 0) != 0) chat = member->wait_for("chat");
        ASSERT_TRUE(chat.is_object());
        EXPECT_EQ(chat.value("text", ""), "Achievement unlocked: Scorcher (5 points).");
        EXPECT_EQ(chat.value("system", false), true);
        EXPECT_EQ(chat.value("from", "x"), "");
    }
    EXPECT_TRUE(eventually([&] { return lobby.account_file("alice").contains("ach"); }));
    EXPECT_EQ(lobby.account_file("alice")["ach_stats"]["damage"], 100000);
    EXPECT_EQ(lobby.account_file("bob")["ach_stats"]["damage"], 100000);
    // Not in the room.
    EXPECT_FALSE(lobby.account_file("carol").contains("ach_stats"));
    // Once per game.
    report(*alice, rows);
    alice->settle();
    EXPECT_EQ(lobby.account_file("alice")["ach_stats"]["damage"], 100000);
}

TEST_F(LobbyAchievementsTest, TheNextGameReportsAfterTheGap) {
    // Set before start(), and short enough for the test to wait the gap out.
    lobby.config.achievement_report_gap = 0.5;
    start();
    auto alice = player("Alice");
    auto bob = player("Bob");
    alice->send({{"t", "host_game"}, {"title", "Duel"}});
    alice->send({{"t", "relay_open"}});
    int64_t room = alice->wait_for("relay_ok").value("room", int64_t(0));
    bob->send({{"t", "relay_join"}, {"room", room}});
    bob->wait_for("relay_ok");
    alice->send({{"t", "update_game"}, {"status", "playing"}});
    json rows = {row("alice"), row("bob")};
    report(*alice, rows);
    alice->wait_for("achievement");
    // The next game in the same room, at once: too soon.
    alice->send({{"t", "update_game"}, {"status", "open"}});
    // Going back to open and then to playing makes this a new game, so the once-per-game rule no
    // longer applies and only the gap can refuse the report.
    alice->send({{"t", "update_game"}, {"status", "playing"}});
    double first = LobbyClock::unix_now();
    report(*alice, rows);
    alice->settle();
    EXPECT_EQ(lobby.account_file("alice")["ach_stats"]["damage"], 100000);
    // Once the gap has passed it counts.
    EXPECT_TRUE(eventually([&] {
        // Sent again on every poll, since a refused report is not kept for later. The total stays
        // at 100000 until one is accepted and makes it 200000.
        report(*alice, rows);
        alice->settle();
        return lobby.account_file("alice")["ach_stats"]["damage"] == 200000;
    }));
    EXPECT_GE(LobbyClock::unix_now() - first, 0.5);
}

// Logging in again on a new connection does not restart the gap: the
// account is the sender, not its connection.
TEST_F(LobbyAchievementsTest, TheGapHoldsForTheAccountAcrossConnections) {
    start();
    auto bob = player("Bob");
    // Plays one whole round: a new room, Bob joining it, the game under way and one report. The
    // closing settle lets the caller read the files straight away.
    auto play_and_report = [&](Peer& host) {
        host.send({{"t", "host_game"}, {"title", "Duel"}});
        host.send({{"t", "relay_open"}});
        int64_t room = host.wait_for("relay_ok").value("room", int64_t(0));
        bob->send({{"t", "relay_join"}, {"room", room}});
        EXPECT_EQ(bob->wait_for("relay_ok|relay_fail").value("t", ""), "relay_ok");
        host.send({{"t", "update_game"}, {"status", "playing"}});
        report(host, {row("alice", true), row("bob")});
        host.settle();
    };
    auto alice = player("Alice");
    play_and_report(*alice);
    EXPECT_TRUE(eventually([&] { return lobby.account_file("alice")["ach_stats"]["damage"] == 100000; }));
    for (int again = 0; again < 3; ++again) {
        auto next = peer();
        ASSERT_EQ(next->login("Alice").value("t", ""), "auth_ok");
        // The old connection is let go only after the new login has succeeded.
        alice = std::move(next);
        // Bob leaves the last round's room so that he can join the next one.
        bob->send({{"t", "relay_leave"}});
        bob->settle();
        play_and_report(*alice);
    }
    json file = lobby.account_file("alice");
    // Four reports were sent. Had each counted, this would be 400000 damage and 4 wins.
    EXPECT_EQ(file["ach_stats"]["damage"], 100000);
    EXPECT_EQ(file["ach_stats"]["wins"], 1);
}

TEST_F(LobbyAchievementsTest, MisshapenReportsChangeNothing) {
    start();
    auto alice = player("Alice");
    auto bob = player("Bob");
    alice->send({{"t", "host_game"}, {"title", "Duel"}});
    alice->send({{"t", "relay_open"}});
    int64_t room = alice->wait_for("relay_ok").value("room", int64_t(0));
    bob->send({{"t", "relay_join"}, {"room", room}});
    bob->wait_for("relay_ok");
    alice->send({{"t", "update_game"}, {"status", "playing"}});
    // One row is too few, nine are too many, and a string is no list at all; each refuses the
    // whole report.
    const json bad[] = {
        json::array({row("alice")}),  // one row
        json::array({row("alice"), row("bob"), 1, 2, 3, 4, 5, 6, 7}),
        "rows",
    };
    // These must not use up the game's single report either, or the valid one that follows would
    // be refused.
    for (const json& rows : bad) report(*alice, rows);
    // Rows that are not objects are skipped, the rest applied.
    report(*alice, {42, {{"user", "bob"}, {"damage", "lots"}, {"earned", "2"}, {"best", {1, 2}}}, row("alice")});
    alice->wait_for("achievement");
    json bob_file = lobby.account_file("bob");
    // Damage that is not a number counts as 0, and "earned" given as a string grants nothing, yet
    // Bob's row is still applied.
    EXPECT_EQ(bob_file["ach_stats"]["damage"], 0);
    EXPECT_FALSE(bob_file.contains("ach"));
}

TEST_F(LobbyAchievementsTest, TrophiesAreAwardedByAdministrators) {
    json full = json::array();
    // One short of a full case: the award below brings it to 50 and the next is refused.
    for (int i = 0; i < 49; ++i)
        full.push_back({{"title", "T" + std::to_string(i)}, {"date", "2026-01-01"}, {"by", "x"}});
    lobby.write_account(LobbyHarness::account("Root", {{"role", "admin"}}));
    lobby.write_account(LobbyHarness::account("Bob", {{"trophies", full}}));
    start();
    auto root = peer();
    ASSERT_EQ(root->login("Root").value("t", ""), "auth_ok");
    auto bob = peer();
    ASSERT_EQ(bob->login("Bob").value("t", ""), "auth_ok");
    bob->send({{"t", "trophy"}, {"user", "Root"}, {"title", "Mine"}});
    EXPECT_EQ(bob->wait_for("error").value("reason", ""), "Only an administrator can award trophies.");
    bob->send({{"t", "trophy_remove"}, {"user", "Bob"}, {"index", 0}});
    EXPECT_EQ(bob->wait_for("error").value("reason", ""), "Only an administrator can take trophies away.");
    root->send({{"t", "trophy"}, {"user", "Nobody_with_a_long_name"}, {"title", "X"}});
    // The name is cut to 20 characters before it is repeated in the answer.
    EXPECT_EQ(root->wait_for("error").value("reason", ""), "There is no wendrel called Nobody_with_a_long_n.");
    // The outer spaces go first. Then 48 characters are kept: 8 for Champion, 1 control character,
    // 4 for " of " and 35 of the 60 w's. Dropping the control character leaves 47.
    root->send({{"t", "trophy"}, {"user", "bob"}, {"title", "  Champion\u0007 of " + std::string(60, 'w')}});
    // Cut to 48 before the control character goes.
    std::string title = "Champion of " + std::string(35, 'w');
    EXPECT_EQ(root->wait_for("notice").value("text", ""), "Bob was awarded \"" + title + "\".");
    EXPECT_EQ(bob->wait_for("notice").value("text", ""), "You were awarded a trophy: " + title);
    root->send({{"t", "trophy"}, {"user", "bob"}, {"title", "One too many"}});
    EXPECT_EQ(root->wait_for("error").value("reason", ""), "That trophy case is full.");
    // Neither a blank title nor index 50, one past the last trophy, may bring a notice, because
    // the next one Root reads must be the removal of T0.
    root->send({{"t", "trophy"}, {"user", "bob"}, {"title", "   "}});
    root->send({{"t", "trophy_remove"}, {"user", "bob"}, {"index", 50}});
    root->send({{"t", "trophy_remove"}, {"user", "bob"}, {"index", 0}});
    EXPECT_EQ(root->wait_for("notice").value("text", ""), "Took \"T0\" from Bob.");
    json trophies = lobby.account_file("bob")["trophies"];
    // 49 stored, one awarded and one taken away. The new trophy was added at the end, so removing
    // index 0 leaves it last.
    ASSERT_EQ(trophies.size(), 49u);
    EXPECT_EQ(trophies.back().value("title", ""), title);
    EXPECT_EQ(trophies.back().value("by", ""), "Root");
}

}  // namespace
}  // namespace qel::test
