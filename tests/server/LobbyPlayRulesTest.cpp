// Rules that stop rated results, private games and relay seats from being
// had without playing, against a running server: a forfeit needs a game,
// results need a live match of some length and a daily cap per pair,
// private-game passwords count per account, address and listing, a watch
// grant does not seat a player, and an identity change leaves the room.

#include <gtest/gtest.h>

#include "server/LobbyHarness.h"
#include "server/LobbyText.h"

namespace qel::test {
namespace {

class LobbyPlayRulesTest : public LobbyTest {
protected:
    std::unique_ptr<Peer> login_as(const std::string& name, const std::string& from = "127.0.0.1") {
        auto p = peer(from);
        EXPECT_EQ(p->login(name).value("t", ""), "auth_ok") << name;
        p->settle();
        return p;
    }
    void write_player(const std::string& name, json extra = json::object()) {
        lobby.write_account(LobbyHarness::account(name, extra));
    }
    static json complete_run() {
        return {{"book", {4, 1, 14, 15, 19, 37, 40, 49, 63, 85, 89, 103, 117, 12, 25, 27}},
                {"schedule", json::array()},
                {"offers", json::array()},
                {"kind", ""},
                {"bonus", json::array()}};
    }

    struct Pair {
        std::unique_ptr<Peer> host, join;
        std::string host_name, join_name;
        int64_t room = 0;
    };
    // Queues both and returns them paired, host first; nothing is hosted yet.
    static Pair pair_up(std::unique_ptr<Peer> a, std::unique_ptr<Peer> b, const std::string& mode = "") {
        a->send({{"t", "queue_join"}, {"mode", mode}});
        b->send({{"t", "queue_join"}, {"mode", mode}});
        json fa = a->wait_for("match_found");
        json fb = b->wait_for("match_found");
        EXPECT_FALSE(fa.is_discarded() || fb.is_discarded());
        Pair p;
        bool a_hosts = fa.value("role", "") == "host";
        p.host_name = a_hosts ? fb.value("opponent", "") : fa.value("opponent", "");
        p.join_name = a_hosts ? fa.value("opponent", "") : fb.value("opponent", "");
        p.host = a_hosts ? std::move(a) : std::move(b);
        p.join = a_hosts ? std::move(b) : std::move(a);
        return p;
    }
    // Both in the host's relay room and the host started: a live match.
    static void play(Pair& p) {
        p.host->send({{"t", "relay_open"}});
        p.room = p.host->wait_for("relay_ok").value("room", int64_t(0));
        p.host->send({{"t", "match_hosting"}});
        EXPECT_EQ(p.join->wait_for("match_ready")["relay"], p.room);
        p.join->send({{"t", "relay_join"}, {"room", p.room}});
        EXPECT_EQ(p.join->wait_for("relay_ok|relay_fail").value("t", ""), "relay_ok");
        p.host->send({{"t", "match_started"}});
        p.host->settle();
    }
    // The games list a peer got last, once what it was sent has settled.
    static json last_games(Peer& p) {
        auto lists = of_type(p.settle(), "games");
        return lists.empty() ? json::array() : lists.back()["games"];
    }
    static void both_report(Pair& p, const std::string& winner) {
        p.host->send({{"t", "match_result"}, {"winner", winner}});
        p.join->send({{"t", "match_result"}, {"winner", winner}});
    }
};

TEST_F(LobbyPlayRulesTest, AForfeitNeedsAGame) {
    start();
    Pair p = pair_up(player("Hoster"), player("Waiter"));
    // The host says the match started but hosts nothing; the joiner gives up.
    p.host->send({{"t", "match_hosting"}});
    p.join->wait_for("match_ready");
    p.host->send({{"t", "match_started"}});
    p.host->settle();
    p.join->send({{"t", "match_leave"}});
    EXPECT_EQ(p.host->wait_for("match_void").value("text", ""),
              "Your opponent left before the ranked match began. No rating change.");
    EXPECT_TRUE(of_type(p.host->settle(), "rating").empty());
    EXPECT_EQ(lobby.account_file(LobbyText::lower(p.host_name)).value("rating", 0), 1500);
}

TEST_F(LobbyPlayRulesTest, InstantResultsAreNotRated) {
    lobby.config.min_match_seconds = 60;
    write_player("Smurf One");
    write_player("Smurf Two");
    start();
    auto one = login_as("Smurf One");
    auto two = login_as("Smurf Two");
    for (int i = 0; i < 5; ++i) {
        Pair p = pair_up(std::move(one), std::move(two));
        play(p);
        both_report(p, p.host_name);
        EXPECT_EQ(p.host->wait_for("match_void").value("text", ""),
                  "The match ended too soon to be rated. No rating change.");
        EXPECT_EQ(p.join->wait_for("match_void").value("text", ""),
                  "The match ended too soon to be rated. No rating change.");
        p.host->send({{"t", "relay_leave"}});
        p.host->settle();
        one = std::move(p.host);
        two = std::move(p.join);
    }
    for (const char* name : {"smurf one", "smurf two"}) {
        json file = lobby.account_file(name);
        EXPECT_EQ(file.value("rating", 1500), 1500) << name;
        EXPECT_EQ(file.value("games", 0), 0) << name;
    }
}

// The minimum length is for results both players report: a player who
// leaves a live ranked match loses it at once, with or without the other's
// report.
TEST_F(LobbyPlayRulesTest, LeavingALiveMatchLosesItHoweverEarly) {
    lobby.config.min_match_seconds = 60;
    write_player("Stayer");
    write_player("Quitter");
    start();
    auto stayer = login_as("Stayer");
    auto quitter = login_as("Quitter");
    int expected_delta = 16;
    for (bool stayer_reports_first : {false, true}) {
        Pair p = pair_up(std::move(stayer), std::move(quitter));
        play(p);
        const bool stayer_hosts = p.host_name == "Stayer";
        Peer& stays = stayer_hosts ? *p.host : *p.join;
        Peer& leaves = stayer_hosts ? *p.join : *p.host;
        if (stayer_reports_first) {
            stays.send({{"t", "match_result"}, {"winner", "Stayer"}});
            stays.settle();
        }
        leaves.send({{"t", "match_leave"}});
        if (!stayer_reports_first) {
            EXPECT_EQ(stays.wait_for("match_void").value("text", ""),
                      "Your opponent left the ranked match. You win by forfeit.");
        }
        json rating = stays.wait_for("rating");
        ASSERT_FALSE(rating.is_discarded()) << stayer_reports_first;
        EXPECT_EQ(rating.value("delta", 0), expected_delta) << stayer_reports_first;
        EXPECT_EQ(leaves.wait_for("rating").value("delta", 0), -expected_delta) << stayer_reports_first;
        p.host->send({{"t", "relay_leave"}});
        p.host->settle();
        p.join->settle();
        stayer = stayer_hosts ? std::move(p.host) : std::move(p.join);
        quitter = stayer_hosts ? std::move(p.join) : std::move(p.host);
        expected_delta = 15;  // Elo after the first win
    }
    EXPECT_EQ(lobby.account_file("stayer").value("games", 0), 2);
    EXPECT_EQ(lobby.account_file("quitter").value("games", 0), 2);
}

TEST_F(LobbyPlayRulesTest, ResultsWithoutALiveMatchAndPastTheDailyCap) {
    lobby.config.rated_pair_daily_max = 2;
    write_player("Champ", {{"arena_run", complete_run()}, {"arena_streak", 2}});
    write_player("Feeder", {{"arena_run", complete_run()}});
    start();
    auto champ = login_as("Champ");
    auto feeder = login_as("Feeder");
    // An arena result with no match behind it: no streak.
    Pair p = pair_up(std::move(champ), std::move(feeder), "arena");
    both_report(p, "Champ");
    EXPECT_EQ(p.host->wait_for("match_void").value("text", ""), "The match ended before it began. No rating change.");
    EXPECT_EQ(lobby.account_file("champ").value("arena_streak", -1), 2);

    // Ranked between the same two: two a day are rated, the third is not.
    for (int i = 0; i < 3; ++i) {
        Pair m = pair_up(std::move(p.host), std::move(p.join));
        play(m);
        both_report(m, m.host_name);
        if (i < 2) {
            EXPECT_FALSE(m.host->wait_for("rating").is_discarded()) << i;
        } else {
            EXPECT_EQ(m.host->wait_for("match_void").value("text", ""),
                      "You have had 2 rated matches against each other today. No rating change.");
        }
        m.host->send({{"t", "relay_leave"}});
        m.host->settle();
        m.join->settle();
        p.host = std::move(m.host);
        p.join = std::move(m.join);
    }
    EXPECT_EQ(lobby.account_file("champ").value("games", 0) + lobby.account_file("feeder").value("games", 0), 4);
}

TEST_F(LobbyPlayRulesTest, PasswordTriesHoldAcrossReconnectsAddressesAndTheListing) {
    lobby.config.game_password_ceiling = 8;
    start();
    auto host = player("Keeper");
    host->send({{"t", "host_game"}, {"private", true}, {"password", "4711"}});
    json games = last_games(*host);
    ASSERT_EQ(games.size(), 1u);
    int64_t id = games[0]["id"];
    auto guesser = peer("127.0.1.1");
    json ok = guesser->register_user("Guesser", "secret1", true);
    ASSERT_EQ(ok.value("t", ""), "auth_ok");
    std::string token = ok.value("token", "");
    guesser->settle();
    auto guess = [&](Peer& p, const std::string& password) {
        p.send({{"t", "join_private"}, {"id", id}, {"password", password}});
        json answer = p.wait_for("game_access|error");
        return answer.value("t", "") == "game_access" ? std::string("in") : answer.value("reason", "");
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(guess(*guesser, std::to_string(1000 + i)), "Wrong password.");
    EXPECT_EQ(guess(*guesser, "1005"), "Too many tries. Wait a minute.");
    // A new connection with the saved login, from this address or another:
    // the account's tries stay counted.
    for (const char* from : {"127.0.1.1", "127.0.1.2"}) {
        auto again = peer(from);
        again->send({{"t", "login_token"}, {"user", "Guesser"}, {"token", token}});
        ASSERT_EQ(again->wait_for("auth_ok|auth_error").value("t", ""), "auth_ok");
        EXPECT_EQ(guess(*again, "1006"), "Too many tries. Wait a minute.") << from;
    }
    // Other accounts at the same address share its count.
    auto sibling = player("Sibling", "127.0.1.1");
    EXPECT_EQ(guess(*sibling, "1007"), "Too many tries. Wait a minute.");

    // Many accounts at many addresses meet the listing's ceiling: then it
    // takes no password, even the right one, and its host is told.
    for (int i = 0; i < 3; ++i) {
        auto helper = player("Helper" + std::to_string(i), "127.0.2." + std::to_string(i + 1));
        EXPECT_EQ(guess(*helper, "20" + std::to_string(i)), "Wrong password.");  // wrong ones 6, 7 and 8
    }
    EXPECT_EQ(host->wait_for("notice").value("text", ""), "Your game had 8 wrong passwords. It takes none for 5 minutes.");
    auto friendly = player("Friendly", "127.0.3.1");
    EXPECT_EQ(guess(*friendly, "4711"), "That game takes no passwords for a while. Ask the host to let you in.");
}

TEST_F(LobbyPlayRulesTest, AWatchGrantIsNotAPlayGrant) {
    start();
    auto host = player("Keeper");
    host->send({{"t", "relay_open"}});
    int64_t room = host->wait_for("relay_ok").value("room", int64_t(0));
    host->send({{"t", "host_game"}, {"private", true}, {"password", "letmein"}, {"spectate", true}});
    host->send({{"t", "update_game"}, {"status", "playing"}});
    json games = last_games(*host);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]["status"], "playing");
    int64_t id = games[0]["id"];

    auto watcher = player("Watcher", "127.0.1.1");
    watcher->send({{"t", "join_private"}, {"id", id}, {"watch", true}});
    EXPECT_EQ(watcher->wait_for("game_access|error").value("watch", false), true);
    // The game goes back to its waiting room: the watch grant no longer
    // opens the room, where a seat would be had.
    host->send({{"t", "update_game"}, {"status", "open"}});
    host->settle();
    watcher->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(watcher->wait_for("relay_ok|relay_fail").value("t", ""), "relay_fail");

    // Under way again: in, and the host is told it only watches.
    host->send({{"t", "update_game"}, {"status", "playing"}});
    host->settle();
    watcher->send({{"t", "relay_join"}, {"room", room}});
    json in = watcher->wait_for("relay_ok|relay_fail");
    ASSERT_EQ(in.value("t", ""), "relay_ok");
    EXPECT_EQ(in["who"][std::to_string(in.value("id", 0))].value("watch", false), true);
    json told = host->wait_for("relay_peer");
    EXPECT_EQ(told["who"].value("user", ""), "Watcher");
    EXPECT_EQ(told["who"].value("watch", false), true);

    // A player let in by the password is no watcher.
    auto guest = player("Guest", "127.0.1.2");
    guest->send({{"t", "join_private"}, {"id", id}, {"password", "letmein"}});
    EXPECT_EQ(guest->wait_for("game_access|error").value("watch", true), false);
    guest->send({{"t", "relay_join"}, {"room", room}});
    json seated = guest->wait_for("relay_ok|relay_fail");
    ASSERT_EQ(seated.value("t", ""), "relay_ok");
    EXPECT_FALSE(seated["who"][std::to_string(seated.value("id", 0))].contains("watch"));
    json told_guest = host->wait_for("relay_peer");
    EXPECT_FALSE(told_guest["who"].contains("watch"));
    // Everyone seated sees the watcher marked as such.
    EXPECT_EQ(seated["who"]["2"].value("watch", false), true);
}

TEST_F(LobbyPlayRulesTest, AnIdentityChangeLeavesTheRoom) {
    start();
    auto host = player("Opener");
    host->send({{"t", "relay_open"}});
    int64_t room = host->wait_for("relay_ok").value("room", int64_t(0));
    auto first = player("First");
    first->send({{"t", "relay_join"}, {"room", room}});
    ASSERT_EQ(first->wait_for("relay_ok|relay_fail").value("id", 0), 2);
    ASSERT_EQ(host->wait_for("relay_peer").value("on", false), true);
    // Logging out takes the seat away ...
    first->send({{"t", "logout"}});
    json off = host->wait_for("relay_peer");
    EXPECT_EQ(off.value("id", 0), 2);
    EXPECT_EQ(off.value("on", true), false);
    first->send_frame(0, "after logout");
    EXPECT_FALSE(host->wait_frame(200ms).has_value());

    // ... and so does logging in as another account on the same connection.
    auto second = player("Second");
    second->send({{"t", "relay_join"}, {"room", room}});
    ASSERT_EQ(second->wait_for("relay_ok|relay_fail").value("id", 0), 3);
    ASSERT_EQ(host->wait_for("relay_peer").value("on", false), true);
    ASSERT_EQ(first->login("First").value("t", ""), "auth_ok");
    first->settle();
    second->send({{"t", "login"}, {"user", "First"}, {"pass", "secret1"}});
    EXPECT_EQ(second->wait_for("auth_ok|auth_error").value("t", ""), "auth_ok");
    json gone = host->wait_for("relay_peer");
    EXPECT_EQ(gone.value("id", 0), 3);
    EXPECT_EQ(gone.value("on", true), false);
}

}  // namespace
}  // namespace qel::test
