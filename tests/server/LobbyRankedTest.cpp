// Ranked play against a running server: the queue and pairing, reports and
// settlement, the void rules, abandonment and the ladders; and the Elo step.

#include <gtest/gtest.h>

#include "server/EloRating.h"
#include "server/LobbyHarness.h"
#include "server/LobbyLadders.h"
#include "server/LobbyText.h"

namespace qel::test {
namespace {

// The step is 32 times the chance the winner had of losing, rounded to the nearest whole number
// and never under 1. A 1500 beating a 1600 had a 0.64 chance of losing: 32 x 0.64 = 20.48, so 20.
// The 3000 against 1000 case comes to far less than half a point and is raised to 1.
TEST(EloRatingTest, Deltas) {
    struct Case {
        int64_t winner, loser, delta;
    };
    const Case cases[] = {
        {1500, 1500, 16},  // equals
        {1900, 1500, 3},   // 32 x 0.0909 = 2.9
        {1500, 2400, 32},  // 31.82
        {3000, 1000, 1},   // never 0
        {1600, 1500, 12},  // 11.52
        {1500, 1600, 20},  // 20.48
    };
    for (const auto& c : cases) EXPECT_EQ(EloRating::delta(c.winner, c.loser), c.delta) << c.winner << " " << c.loser;
}

// The three fields are folded into one number, so a ladder can be sorted by a single comparison. A
// higher field has to win whatever the lower ones hold: one more best streak outweighs any current
// streak, and one more current streak outweighs any rating.
TEST(LobbyLaddersTest, StreakKeyOrdersBestThenStreakThenRating) {
    auto key = [](int best, int streak, int rating) {
        return LobbyLadders::streak_key({{"arena_best", best}, {"arena_streak", streak}, {"arena_rating", rating}});
    };
    EXPECT_GT(key(3, 0, 1000), key(2, 9, 3000));
    EXPECT_GT(key(2, 2, 1000), key(2, 1, 3000));
    EXPECT_GT(key(2, 1, 1600), key(2, 1, 1500));
    // Large values do not wrap around.
    EXPECT_GT(key(5000, 0, 1500), key(4999, 9999, 99999));
    // A value far out of range, stored as a floating-point number and with the other two fields
    // absent, must still give a positive key and not overflow into a negative one.
    EXPECT_GT(LobbyLadders::streak_key({{"arena_best", 1e12}}), 0);
}

// Accounts are either written to files before start(), when a test needs set ratings, or made on
// the spot through player(), which begin at 1500. start_match takes two logged-in peers all the
// way to a live match; tests of the queue or of early leaving stop short of it and send the
// messages themselves.
class LobbyRankedTest : public LobbyTest {
protected:
    // Accounts written straight to files need a password to log in with.
    std::unique_ptr<Peer> login_as(const std::string& name, const std::string& from = "127.0.0.1") {
        auto p = peer(from);
        EXPECT_EQ(p->login(name).value("t", ""), "auth_ok") << name;
        p->settle();
        return p;
    }
    // The extra fields are merged over the defaults, so a caller can replace the rating or games
    // as well as add to them; the password fields go in last and cannot be lost that way. One game
    // played is the default because the ladder leaves out accounts with none.
    void write_rated(const std::string& name, int64_t rating, json extra = json::object()) {
        json record = {{"name", name}, {"rating", rating}, {"games", 1}};
        record.update(extra);
        record.update(LobbyHarness::password_fields());
        lobby.write_account(record);
    }

    // Waits for the server's answer, so the join has been handled before the next player's is
    // sent. Use it only where an answer is due: a join that the server ignores brings no "queue"
    // message, and those tests send the request directly.
    static json queue(Peer& p, const std::string& mode = "", int turn_time = 60) {
        p.send({{"t", "queue_join"}, {"mode", mode}, {"turn_time", turn_time}});
        return p.wait_for("queue");
    }
    // A paired and started match: host first.
    struct Pair {
        // The server picks the roles, so host may be either of the two peers given to start_match.
        // Tests that care who is who must go by host_name and join_name, not by argument order.
        std::unique_ptr<Peer> host, join;
        std::string host_name, join_name;
        int64_t id = 0;
    };
    // Takes over both connections and hands them back inside the Pair; the caller's pointers are
    // empty afterwards.
    Pair start_match(std::unique_ptr<Peer> a, std::unique_ptr<Peer> b) {
        Pair pair;
        queue(*a);
        queue(*b);
        json found_a = a->wait_for("match_found");
        json found_b = b->wait_for("match_found");
        EXPECT_FALSE(found_a.is_discarded() || found_b.is_discarded());
        bool a_hosts = found_a.value("role", "") == "host";
        pair.host = a_hosts ? std::move(a) : std::move(b);
        pair.join = a_hosts ? std::move(b) : std::move(a);
        pair.id = found_a.value("id", int64_t(0));
        // A match_found names only the opponent, so each player's own name is read from the
        // message the other one got.
        pair.host_name = a_hosts ? found_b.value("opponent", "") : found_a.value("opponent", "");
        pair.join_name = a_hosts ? found_a.value("opponent", "") : found_b.value("opponent", "");
        // Through a relay room, as the game does: the match is live once
        // both are in it and the host has started.
        pair.host->send({{"t", "relay_open"}});
        int64_t room = pair.host->wait_for("relay_ok").value("room", int64_t(0));
        pair.host->send({{"t", "match_hosting"}, {"port", 7777}, {"map", "Grassy Hills"}});
        json ready = pair.join->wait_for("match_ready");
        EXPECT_EQ(ready["id"], pair.id);
        EXPECT_EQ(ready["relay"], room);
        pair.join->send({{"t", "relay_join"}, {"room", room}});
        EXPECT_EQ(pair.join->wait_for("relay_ok|relay_fail").value("t", ""), "relay_ok");
        pair.host->send({{"t", "match_started"}});
        // The two players are on separate connections with no order between them. Settling the
        // host first lets match_started take effect before the joiner can send a report or leave.
        pair.host->settle();
        pair.join->settle();
        return pair;
    }
};

TEST_F(LobbyRankedTest, QueueStatesAndWhoMayQueue) {
    start();
    auto a = player("Alice");
    json q = queue(*a, "", 30);
    EXPECT_EQ(q["state"], "searching");
    EXPECT_EQ(q["waited"], 0);
    a->send({{"t", "profile"}, {"user", "Alice"}});
    EXPECT_EQ(a->wait_for("profile")["profile"]["status"], "searching");
    // Already queued: ignored.
    a->send({{"t", "queue_join"}});
    // Silence is the proof here: a second join, had it been accepted, would have been answered
    // with another "queue" message.
    EXPECT_TRUE(of_type(a->settle(), "queue").empty());
    a->send({{"t", "queue_leave"}});
    EXPECT_EQ(a->wait_for("queue")["state"], "idle");

    // A host of a listing does not queue; an arena player needs a book.
    a->send({{"t", "host_game"}});
    a->send({{"t", "queue_join"}});
    EXPECT_TRUE(of_type(a->settle(), "queue").empty());
    auto b = player("Bob");
    b->send({{"t", "queue_join"}, {"mode", "arena"}});
    EXPECT_EQ(b->wait_for("error")["reason"], "Draft your Arena book first.");
    // Unlike the ignored joins above, a refused one gets two messages: the reason, then an idle
    // state that puts the client's queue display back.
    EXPECT_EQ(b->wait_for("queue")["state"], "idle");
}

TEST_F(LobbyRankedTest, PairingByRatingTimeModeAndBuild) {
    write_rated("Low", 1500);
    write_rated("High", 1760);
    write_rated("Mid", 1600);
    write_rated("Far", 2100);
    write_rated("Quick", 1500);
    write_rated("Elsewhere", 1500);
    // A finished draft: sixteen entries in the book and no offers open. That is enough to pass the
    // check that turns away an arena player without a book.
    json full_run = {{"book", {4, 1, 14, 15, 19, 37, 40, 49, 63, 85, 89, 103, 117, 12, 25, 27}},
                     {"schedule", json::array()}, {"offers", json::array()}, {"kind", ""}, {"bonus", json::array()}};
    write_rated("Arena Fan", 1500, {{"arena_run", full_run}});
    start();
    auto low = login_as("Low");
    auto high = login_as("High");
    queue(*low);
    queue(*high);
    // Equal ratings, but another build or the other mode: never a pair.
    auto elsewhere = std::make_unique<Peer>();
    // The build has to be set before the login, and login_as leaves no room for that, so this peer
    // is connected by hand.
    elsewhere->build = "other";
    WsClientOptions options;
    options.local_address = "127.0.5.1";
    ASSERT_TRUE(elsewhere->connect(lobby.url(), options));
    ASSERT_EQ(elsewhere->login("Elsewhere").value("t", ""), "auth_ok");
    queue(*elsewhere);
    auto fan = login_as("Arena Fan");
    EXPECT_EQ(queue(*fan, "arena")["state"], "searching");
    // 260 apart: not paired while neither has waited 20 seconds.
    EXPECT_TRUE(of_type(low->settle(), "match_found").empty());

    // Mid is 100 from Low and 160 from High: the smallest gap is paired.
    auto mid = login_as("Mid");
    queue(*mid);
    json found = mid->wait_for("match_found");
    EXPECT_EQ(found["opponent"], "Low");
    EXPECT_EQ(found["mode"], "");
    EXPECT_EQ(low->wait_for("match_found")["opponent"], "Mid");

    // Another turn time is never paired, whatever the wait.
    auto quick = login_as("Quick");
    queue(*quick, "", 8);
    EXPECT_TRUE(of_type(quick->settle(), "match_found").empty());

    // Far is 340 from High; once High has waited 20 seconds any gap goes.
    auto far = login_as("Far");
    queue(*far);
    // The 25 seconds leave room for High's wait to pass 20; High has been queued since early in
    // the test, so the match normally comes sooner.
    json late = far->wait_for("match_found", 25s);
    EXPECT_EQ(late.value("opponent", ""), "High");
    // By now High has waited long enough for any gap, and these three, at 1500, are only 260 from
    // it against Far's 340. That they were passed over shows that turn time, build and mode are
    // strict conditions which waiting does not loosen.
    for (Peer* p : {quick.get(), elsewhere.get(), fan.get()}) EXPECT_TRUE(of_type(p->settle(), "match_found").empty());
}

TEST_F(LobbyRankedTest, MatchFoundNamesTheHostAndPublishesTheGame) {
    start();
    auto a = player("Alice");
    auto b = player("Bob");
    auto watcher = player("Watcher");
    queue(*a);
    queue(*b);
    json fa = a->wait_for("match_found");
    json fb = b->wait_for("match_found");
    // Either player may have been made host, so the messages and peers are sorted by role before
    // anything is checked.
    json host_msg = fa["role"] == "host" ? fa : fb;
    json join_msg = fa["role"] == "host" ? fb : fa;
    EXPECT_EQ(join_msg["role"], "join");
    EXPECT_EQ(host_msg["turn_time"], 60);
    EXPECT_EQ(host_msg["map"], "Grassy Hills");
    EXPECT_EQ(host_msg["arena_books"], json::object());
    EXPECT_EQ(host_msg["opponent_rating"], 1500);
    EXPECT_FALSE(join_msg.contains("map"));
    Peer& host = fa["role"] == "host" ? *a : *b;
    Peer& join = fa["role"] == "host" ? *b : *a;

    // Only the host says where the match runs.
    join.send({{"t", "match_hosting"}, {"port", 9}});
    host.send({{"t", "relay_open"}});
    int64_t room = host.wait_for("relay_ok")["room"];
    host.send({{"t", "match_hosting"}, {"port", 80}, {"map", "Grassy Hills"}});
    json ready = join.wait_for("match_ready");
    // The host gave port 80, which is raised to 1024, the lowest port outside the reserved range.
    EXPECT_EQ(ready["port"], 1024);
    EXPECT_EQ(ready["relay"], room);
    // The host sends no address of its own; the server fills in the one the host is connected
    // from.
    EXPECT_EQ(ready["ip"], "127.0.0.1");

    // The room takes the two players only.
    watcher->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(watcher->wait_for("relay_ok|relay_fail")["t"], "relay_fail");
    join.send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(join.wait_for("relay_ok|relay_fail")["t"], "relay_ok");

    // The live match shows in the games list.
    host.send({{"t", "match_started"}});
    json games = watcher->wait_for("games")["games"];
    ASSERT_EQ(games.size(), 1u);
    // A ranked match is listed under a text id, "r" and the match number, while a hosted game's id
    // is a plain number. Code that reads the list has to cope with both.
    EXPECT_EQ(games[0]["id"], "r" + std::to_string(host_msg["id"].get<int64_t>()));
    // The host's name comes first in the title: if the host's opponent is Bob, the host is Alice.
    EXPECT_EQ(games[0]["title"], host_msg["opponent"] == "Bob" ? "Alice vs Bob" : "Bob vs Alice");
    EXPECT_EQ(games[0]["ranked"], true);
    EXPECT_EQ(games[0]["relay"], room);
}

TEST_F(LobbyRankedTest, BothReportsSettleWithEloExperienceAndHistory) {
    json history = json::array();
    // History is kept newest first, so old0 is the latest of these ten and old9 the one to be
    // dropped when a new match is put in front.
    for (int i = 0; i < 10; ++i) history.push_back({{"vs", "old" + std::to_string(i)}, {"won", true}});
    write_rated("Alice", 1500, {{"history", history}, {"xp", 5}});
    write_rated("Bob", 1400);
    start();
    Pair p = start_match(login_as("Alice"), login_as("Bob"));
    // One report alone does not settle while the other player is there.
    p.host->send({{"t", "match_result"}, {"winner", "ALICE"}});
    EXPECT_TRUE(of_type(p.host->settle(), "rating").empty());
    // A third name is ignored.
    p.join->send({{"t", "match_result"}, {"winner", "Carol"}});
    EXPECT_TRUE(of_type(p.join->settle(), "rating").empty());
    p.join->send({{"t", "match_result"}, {"winner", "alice"}});
    json r1 = p.host->wait_for("rating");
    json r2 = p.join->wait_for("rating");
    json win = r1["delta"].get<int>() > 0 ? r1 : r2;
    json loss = r1["delta"].get<int>() > 0 ? r2 : r1;
    // 1500 beating 1400: 32 x 0.36 = 11.5.
    EXPECT_EQ(win["delta"], 12);
    EXPECT_EQ(win["rating"], 1512);
    // Experience is 100 for the win on top of the 5 in the file; the loser below starts from none
    // and gets 40.
    EXPECT_EQ(win["xp"], 105);
    EXPECT_EQ(win["games"], 2);
    EXPECT_EQ(win["wins"], 1);
    EXPECT_EQ(loss["delta"], -12);
    EXPECT_EQ(loss["rating"], 1388);
    EXPECT_EQ(loss["xp"], 40);
    EXPECT_EQ(loss["losses"], 1);

    json alice_file = lobby.account_file("alice");
    ASSERT_EQ(alice_file["history"].size(), 10u);
    EXPECT_EQ(alice_file["history"][0]["vs"], "Bob");
    EXPECT_EQ(alice_file["history"][0]["won"], true);
    EXPECT_EQ(alice_file["history"][0]["delta"], 12);
    EXPECT_EQ(alice_file["history"][0]["map"], "Grassy Hills");
    // The day depends on when the test runs, so only the length of the date is checked.
    EXPECT_EQ(alice_file["history"][0]["date"].get<std::string>().size(), 10u);
    EXPECT_EQ(alice_file["history"][9]["vs"], "old8");  // the oldest went
    EXPECT_EQ(lobby.account_file("bob")["history"][0]["delta"], -12);
}

// Equal ratings put 16 points at stake. The loser would fall to 10 - 16 = -6 and is held at 0, yet
// the winner still gains the full 16 and ends at 26, so points are not conserved at the bottom.
TEST_F(LobbyRankedTest, LosingSixteenFromTenEndsAtZero) {
    write_rated("Alice", 10);
    write_rated("Bob", 10);
    start();
    Pair p = start_match(login_as("Alice"), login_as("Bob"));
    for (Peer* peer : {p.host.get(), p.join.get()}) peer->send({{"t", "match_result"}, {"winner", "Bob"}});
    json a = lobby.account_file("alice");
    // No rating message is awaited here, so the file is read again until the result shows up. The
    // limit of 50 rounds makes a missing result fail the check below instead of hanging.
    for (int i = 0; i < 50 && a["rating"] != 0; ++i) {
        p.host->settle();
        a = lobby.account_file("alice");
    }
    EXPECT_EQ(a["rating"], 0);
    EXPECT_EQ(lobby.account_file("bob")["rating"], 26);
}

TEST_F(LobbyRankedTest, VoidRules) {
    start();
    struct Case {
        // The reports are given as roles, "host" or "join", because the names behind them are
        // known only once the match is made; an empty one reports a draw.
        std::string host_says, join_says, text;
    };
    const std::vector<Case> cases = {
        {"", "", "A draw. No rating change."},
        {"host", "join", "The two players reported different results. No rating change."},
    };
    int round = 0;
    for (const auto& c : cases) {
        // New names each round give both players a fresh 1500, so one case cannot affect the next.
        std::string a_name = "Ann" + std::to_string(round);
        std::string b_name = "Ben" + std::to_string(round);
        ++round;
        Pair p = start_match(player(a_name), player(b_name));
        auto name_of = [&](const std::string& who) { return who.empty() ? "" : who == "host" ? p.host_name : p.join_name; };
        p.host->send({{"t", "match_result"}, {"winner", name_of(c.host_says)}});
        p.host->settle();
        p.join->send({{"t", "match_result"}, {"winner", name_of(c.join_says)}});
        EXPECT_EQ(p.host->wait_for("match_void").value("text", ""), c.text);
        EXPECT_EQ(p.join->wait_for("match_void").value("text", ""), c.text);
        EXPECT_EQ(lobby.account_file(LobbyText::lower(a_name))["rating"], 1500);
    }
}

TEST_F(LobbyRankedTest, AReportStandsWhenTheOtherHasLeft) {
    start();
    Pair p = start_match(player("Alice"), player("Bob"));
    // The host reports the joiner's win; the joiner then leaves without a
    // report. The report stands rather than a forfeit for the host.
    p.host->send({{"t", "match_result"}, {"winner", p.join_name}});
    p.host->settle();
    p.join->send({{"t", "match_leave"}});
    json rating = p.host->wait_for("rating");
    ASSERT_FALSE(rating.is_discarded());
    // At equal ratings the step is 16. A forfeit would have given the host +16, so the sign tells
    // the two rulings apart.
    EXPECT_EQ(rating["delta"], -16);
    EXPECT_EQ(lobby.account_file(LobbyText::lower(p.join_name))["rating"], 1516);
}

TEST_F(LobbyRankedTest, Abandonment) {
    start();
    {
        // A live match that is left is rated as a loss for the leaver. Carol and Dave below are
        // paired but never start, so the same message only voids their match and no game is
        // counted.
        Pair p = start_match(player("Alice"), player("Bob"));
        p.join->send({{"t", "match_leave"}});
        EXPECT_EQ(p.host->wait_for("match_void")["text"], "Your opponent left the ranked match. You win by forfeit.");
        EXPECT_GT(p.host->wait_for("rating")["delta"], 0);
    }
    auto c = player("Carol");
    auto d = player("Dave");
    queue(*c);
    queue(*d);
    c->wait_for("match_found");
    d->wait_for("match_found");
    c->send({{"t", "match_leave"}});
    EXPECT_EQ(d->wait_for("match_void")["text"], "Your opponent left before the ranked match began. No rating change.");
    EXPECT_EQ(lobby.account_file("dave")["games"], 0);
    // Both may queue again.
    EXPECT_EQ(queue(*d)["state"], "searching");
}

TEST_F(LobbyRankedTest, Ladders) {
    write_rated("Ace", 1800);
    write_rated("Twin One", 1600);
    write_rated("Twin Two", 1600);
    write_rated("Last", 1400);
    // The highest rating of all, but with no games, so it must not take first place. Nobody logs
    // in as this account, so it needs no password fields.
    lobby.write_account({{"name", "Newbie"}, {"rating", 3000}, {"games", 0}});
    write_rated("Streaker", 1500, {{"arena_games", 4}, {"arena_best", 3}, {"arena_streak", 1}});
    write_rated("Steady", 1500, {{"arena_games", 4}, {"arena_best", 3}, {"arena_streak", 2}});
    start();
    auto twin = login_as("Twin Two");
    twin->send({{"t", "ladder"}});
    json ladder = twin->wait_for("ladder");
    // Accounts without ranked games are left out; equal ratings share a place.
    ASSERT_EQ(ladder["players"].size(), 6u);
    EXPECT_EQ(ladder["players"][0]["name"], "Ace");
    EXPECT_EQ(ladder["players"][0]["rank"], 1);
    EXPECT_EQ(ladder["you"], 2);
    twin->send({{"t", "profile"}, {"user", "Twin One"}});
    EXPECT_EQ(twin->wait_for("profile")["profile"]["rank"], 2);
    twin->send({{"t", "profile"}, {"user", "Last"}});
    // A place is one more than the number of players rated higher: Ace 1, the twins 2, the two at
    // 1500 both 4, Last 6. Places 3 and 5 are skipped.
    EXPECT_EQ(twin->wait_for("profile")["profile"]["rank"], 6);
    twin->send({{"t", "profile"}, {"user", "Newbie"}});
    // Rank 0 means no place on the ladder, as does the 0 in "you" for the arena ladder below.
    EXPECT_EQ(twin->wait_for("profile")["profile"]["rank"], 0);
    for (const auto& entry : ladder["players"]) {
        EXPECT_EQ(entry["online"], entry["name"] == "Twin Two") << entry["name"];
    }

    twin->send({{"t", "ladder"}, {"mode", "arena"}});
    json arena = twin->wait_for("ladder");
    EXPECT_EQ(arena["mode"], "arena");
    ASSERT_EQ(arena["players"].size(), 2u);
    // Both have a best streak of 3, so the current streak decides: Steady's 2 beats Streaker's 1.
    EXPECT_EQ(arena["players"][0]["name"], "Steady");
    EXPECT_EQ(arena["you"], 0);
}

}  // namespace
}  // namespace qel::test
