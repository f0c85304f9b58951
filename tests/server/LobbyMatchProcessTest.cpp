// Server-run matches against a running server whose match processes are the
// fake match host: capacity, keys and file pruning; the spawn, the spare,
// the login by one-time key, the ranked road from pairing to settlement, and
// the watchdog's voids.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "server/MatchProcessFixture.h"
#include "server/MatchProcesses.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Memory is in megabytes: 400 are set aside and each match is counted at 250. With 500 MB only 100
// are left, which divides to zero and is raised to one. With 399 MB the remainder is negative, and
// the answer must still be one.
TEST(MatchProcessesTest, MostFromProcessorsAndMemory) {
    struct Case {
        int processors;
        int64_t memory_mb;
        int64_t most;
    };
    const Case cases[] = {
        {2, 2400, 8},     // (2400 - 400) / 250, under 2 x 8
        {2, 500, 1},      // raised to one
        {2, 100000, 16},  // held to 8 a processor
        {2, 0, 16},       // memory unknown
        {1, 399, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchProcesses::default_most(c.processors, c.memory_mb), c.most)
            << c.processors << " " << c.memory_mb;
}

// Twenty keys are drawn into a set, so a repeated key would leave it smaller than twenty. The
// digit check accepts lower case only, so a key in upper-case hex would fail.
TEST(MatchProcessesTest, KeysAre48FreshHexDigits) {
    std::set<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        std::string key = MatchProcesses::make_key();
        ASSERT_EQ(key.size(), 48u);
        EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 20u);
}

TEST(MatchProcessesTest, PruneDeletesTheOldestBeyond400) {
    fs::path dir = fresh_dir("prune-matches");
    auto now = fs::file_time_type::clock::now();
    // One file more than the limit is written, so exactly one must go. Even numbers become .json
    // files and odd ones .log files, which shows that both kinds count toward the same 400.
    for (int i = 0; i < 401; ++i) {
        fs::path file = dir / (std::to_string(i) + (i % 2 ? ".log" : ".json"));
        write_text(file, "x");
        // The times are set by hand because files written in one quick loop could share a
        // timestamp and leave the oldest undecided. File 0 is 1000 hours old and file 400 is 600
        // hours old, so 0.json is the one to delete.
        fs::last_write_time(file, now - std::chrono::hours(1000 - i));
    }
    MatchProcesses::prune(dir, 400);
    EXPECT_FALSE(fs::exists(dir / "0.json"));
    EXPECT_TRUE(fs::exists(dir / "1.log"));
    EXPECT_TRUE(fs::exists(dir / "400.json"));
    size_t count = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    EXPECT_EQ(count, 400u);
    // With exactly 400 files left, a second run must delete nothing. 1.log is now the oldest and
    // would be the first to go if the limit were off by one.
    MatchProcesses::prune(dir, 400);
    EXPECT_TRUE(fs::exists(dir / "1.log"));
}

class LobbyMatchProcessTest : public MatchProcessTest {
protected:
    void SetUp() override {
        use_pack();
        // A short linger lets the ranked test see a settled match's process end within its
        // ten-second wait. A test that needs the process to stay sets its own value before
        // start().
        lobby.config.match_linger_seconds = 0.5;
    }
    // Two queued players paired onto a match process.
    struct Paired {
        std::unique_ptr<Peer> a, b;
        json found_a, found_b;
        FakeHost host;
    };
    // Queues both players and returns once each has its match_found. With server_run false no
    // process is looked up, and the host in the result stays at its defaults.
    Paired pair(const std::string& a, const std::string& b, bool server_run = true) {
        Paired p;
        p.a = player_of(a);
        p.b = player_of(b);
        // The first player is confirmed as searching before the second one asks, so there is
        // somebody to be paired with when the second request arrives.
        for (Peer* peer : {p.a.get(), p.b.get()}) {
            peer->send({{"t", "queue_join"}, {"turn_time", 60}});
            EXPECT_EQ(peer->wait_for("queue").value("state", ""), "searching");
        }
        p.found_a = p.a->wait_for("match_found");
        p.found_b = p.b->wait_for("match_found");
        if (!server_run) return p;
        // The process is looked up by the match id the players were told, which ties the host in
        // the result to this pair and not to a spare.
        p.host = host_of(p.found_a.value("id", int64_t(0)));
        EXPECT_GT(p.host.pid, 0);
        return p;
    }
    // A match process logged in for the host's match, with its room open.
    std::unique_ptr<Peer> host_room(Paired& p, int64_t* room) {
        // Checks here are EXPECT because an ASSERT cannot be used in a function that returns a
        // value. A failed login therefore does not stop the helper, and later steps must cope with
        // a missing answer. The map named here is the one the players later see in match_ready.
        json ok;
        auto proc = process(p.host.key, &ok);
        EXPECT_EQ(ok.value("t", ""), "match_ok") << ok.dump();
        proc->send({{"t", "match_info"}, {"map", "Grassy Hills"}});
        proc->send({{"t", "relay_open"}});
        json opened = proc->wait_for("relay_ok");
        EXPECT_FALSE(opened.is_discarded());
        *room = opened.is_object() ? opened.value("room", int64_t(0)) : 0;
        // The caller must hold on to the returned peer: it is the process's lobby connection, and
        // losing that connection voids a match that has no result yet.
        return proc;
    }
};

// Follows one match along its whole road in order, since each stage uses what the one before it
// left: the spare's key logs the process in, the room it opens admits the players, and its report
// settles the ratings.
TEST_F(LobbyMatchProcessTest, RankedMatchRunsOnTheSpareFromPairingToSettlement) {
    start();
    auto watcher = peer();
    EXPECT_EQ(watcher->welcome.value("build", ""), "test");
    EXPECT_EQ(watcher->welcome.value("custom_server", false), true);
    // A spare warms before anyone asks.
    FakeHost spare = next_host();
    ASSERT_GT(spare.pid, 0);
    EXPECT_TRUE(spare.spare);
    ASSERT_EQ(spare.key.size(), 48u);
    // The key is not on the command line.
    for (const json& arg : spare.args) EXPECT_NE(arg.get<std::string>(), spare.key);
    // The whole argument list is compared, so an extra or reordered argument fails too. The
    // settings path comes from what the host itself reported, so only its place in the list is
    // checked here.
    json expected_args = {
        "--headless", "--match-host", "--",      "--lobby", "ws://127.0.0.1:" + std::to_string(lobby.port()),
        "--settings", spare.settings, "--spare", "1"};
    EXPECT_EQ(spare.args, expected_args);
    // A spare starts with a path to a file that does not exist yet. The file appears only once a
    // match is given to it.
    EXPECT_FALSE(fs::exists(spare.settings));

    Paired p = pair("Alice", "Bob");
    // The same pid shows that the waiting process took the match and that no second one was
    // started for it.
    EXPECT_EQ(p.host.pid, spare.pid);
    for (auto [found, opponent] : {std::pair<json*, std::string>{&p.found_a, "Bob"}, {&p.found_b, "Alice"}}) {
        EXPECT_EQ(found->value("role", ""), "join");
        EXPECT_EQ(found->value("server", false), true);
        EXPECT_EQ(found->value("opponent", ""), opponent);
        EXPECT_EQ(found->value("opponent_rating", 0), 1500);
        // The fallbacks differ from the expected values so that a missing field fails. Here an
        // absent mode would read as "x", while the server must send it and leave it empty.
        EXPECT_EQ(found->value("mode", "x"), "");
    }
    int64_t id = p.found_a.value("id", int64_t(0));
    // The spare got its settings whole, through a ".part" file.
    ASSERT_TRUE(eventually([&] { return fs::exists(spare.settings); }));
    EXPECT_FALSE(fs::exists(spare.settings + ".part"));
    json settings = read_json(spare.settings);
    EXPECT_EQ(settings.value("game_name", ""), "Alice vs Bob");
    EXPECT_EQ(settings.value("players", 0), 2);
    EXPECT_EQ(settings.value("turn_time", 0), 60);
    EXPECT_EQ(settings.value("map", ""), "Grassy Hills");
    EXPECT_EQ(settings.value("random_map", true), false);
    EXPECT_EQ(settings.value("rated", false), true);
    EXPECT_TRUE(settings.contains("tuning"));

    // Keys: too short, then the right one, then the right one again.
    json answer;
    // The first 31 of the key's 48 digits are a true prefix, and still get the same refusal as a
    // key that was already used.
    auto shorty = process(spare.key.substr(0, 31), &answer);
    EXPECT_EQ(answer.value("reason", ""), "Not a match.");
    int64_t room = 0;
    auto proc = host_room(p, &room);
    auto again = process(spare.key, &answer);
    EXPECT_EQ(answer.value("reason", ""), "Not a match.");

    for (Peer* player : {p.a.get(), p.b.get()}) {
        json ready = player->wait_for("match_ready");
        // Comparing the whole message also catches added fields. The address is empty and the port
        // zero because the players reach this game through the relay room.
        EXPECT_EQ(ready, (json{{"t", "match_ready"},
                               {"id", id},
                               {"ip", ""},
                               {"port", 0},
                               {"map", "Grassy Hills"},
                               {"relay", room},
                               {"server", true}}));
        player->send({{"t", "relay_join"}, {"room", room}});
        EXPECT_EQ(player->wait_for("relay_ok|relay_fail").value("t", ""), "relay_ok");
    }
    // The room takes the two players only.
    auto carol = player_of("Carol");
    carol->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(carol->wait_for("relay_ok|relay_fail").value("t", ""), "relay_fail");

    proc->send({{"t", "match_started"}});
    proc->send({{"t", "match_running"}});
    // A player's word settles nothing here.
    p.b->send({{"t", "match_result"}, {"winner", "Bob"}});
    for (auto& message : p.b->settle()) EXPECT_NE(message.value("t", ""), "rating") << message.dump();
    // A player's own achievement report does not count in a server-run match.
    p.a->send({{"t", "achievement_report"}, {"players", {{{"user", "alice"}, {"damage", 900}}, {{"user", "bob"}}}}});
    // The 900 damage claimed here must leave no trace: Alice's stored stats are later compared
    // whole and hold only the 70 that the process reports.
    p.a->settle();
    // Carol was refused the room but has a row anyway, to show that a report cannot write to the
    // account of somebody who did not play in the match.
    json rows = {{{"user", "alice"}, {"won", true}, {"damage", 70}},
                 {{"user", "bob"}, {"won", false}, {"damage", 30}},
                 {{"user", "carol"}, {"won", false}, {"damage", 30}}};
    proc->send({{"t", "match_report"},
                {"result", {{"winner", "alice"}, {"draw", false}, {"map", "Grassy Hills"}, {"players", rows}}}});
    json rating_a = p.a->wait_for("rating");
    json rating_b = p.b->wait_for("rating");
    // Both players start at 1500, so the change is the same size either way: 1500 + 16 and 1500 -
    // 16.
    EXPECT_EQ(rating_a.value("rating", 0), 1516);
    EXPECT_EQ(rating_a.value("delta", 0), 16);
    EXPECT_EQ(rating_b.value("rating", 0), 1484);
    EXPECT_EQ(rating_b.value("delta", 0), -16);
    // The report's rows went to the room's members.
    EXPECT_TRUE(eventually([&] { return lobby.account_file("alice").contains("ach_stats"); }));
    EXPECT_EQ(lobby.account_file("alice")["ach_stats"],
              (json{{"damage", 70}, {"wins", 1}, {"best_streak", 1}, {"maps", {"Grassy Hills"}}}));
    EXPECT_EQ(lobby.account_file("bob")["ach_stats"]["damage"], 30);
    EXPECT_FALSE(lobby.account_file("carol").contains("ach_stats"));
    // A second report changes nothing.
    proc->send({{"t", "match_report"}, {"result", {{"winner", "bob"}}}});
    for (auto& message : p.a->settle()) EXPECT_NE(message.value("t", ""), "rating");
    // The settled match's process is ended after its linger.
    EXPECT_TRUE(eventually([&] { return gone(spare.pid); }, 10s));
}

TEST_F(LobbyMatchProcessTest, ProcessResultsThatNameNoWinnerVoid) {
    struct Case {
        json result;
        std::string text;
    };
    // The draw flag outweighs a named winner, and an empty winner counts as a draw even without
    // the flag. Zed is neither player, so that result is no result at all and gets a different
    // text.
    const Case cases[] = {
        {{{"winner", "Cat"}, {"draw", true}}, "A draw. No rating change."},
        {{{"winner", ""}}, "A draw. No rating change."},
        {{{"winner", "Zed"}}, "The match ended without a result. No rating change."},
    };
    // Replaces the fixture's half second. With that linger the process could already have ended
    // when the test checks that it is still running.
    lobby.config.match_linger_seconds = 60;
    start();
    next_host();  // the spare
    int n = 0;
    for (const Case& c : cases) {
        // New names for each case keep a round from meeting players who were in an earlier match.
        Paired p = pair("Amy" + std::to_string(n), "Ben" + std::to_string(n));
        ++n;
        int64_t room = 0;
        auto proc = host_room(p, &room);
        proc->send({{"t", "match_started"}});
        proc->send({{"t", "match_report"}, {"result", c.result}});
        EXPECT_EQ(p.a->wait_for("match_void").value("text", ""), c.text) << c.result.dump();
        EXPECT_EQ(p.b->wait_for("match_void").value("text", ""), c.text);
        // Not stopped: only marked settled.
        EXPECT_FALSE(gone(p.host.pid));
    }
}

TEST_F(LobbyMatchProcessTest, AnotherBuildLoggingInVoidsTheMatch) {
    start();
    Paired p = pair("Alice", "Bob");
    json answer;
    // The key is the right one, so the refusal can only come from the build. Unlike a wrong key,
    // which is just turned away, this voids the match and ends the process.
    auto proc = process(p.host.key, &answer, "older");
    EXPECT_EQ(answer.value("reason", ""), "Not this build.");
    for (Peer* player : {p.a.get(), p.b.get()}) {
        EXPECT_EQ(player->wait_for("match_void").value("text", ""),
                  "The match server was updated. No rating change - please queue again.");
    }
    EXPECT_TRUE(eventually([&] { return gone(p.host.pid); }));
}

TEST_F(LobbyMatchProcessTest, MatchThatNeverBeginsIsVoided) {
    lobby.config.match_start_seconds = 1.0;
    start();
    Paired p = pair("Alice", "Bob");
    int64_t room = 0;
    // The process logs in and opens its room but does not send match_started, so neither of those
    // steps counts as a beginning. Its connection stays open throughout, because a dropped one
    // would void the match with another text.
    auto proc = host_room(p, &room);
    EXPECT_EQ(p.a->wait_for("match_void", 10s).value("text", ""),
              "The ranked match could not begin. No rating change.");
    EXPECT_TRUE(eventually([&] { return gone(p.host.pid); }));
}

TEST_F(LobbyMatchProcessTest, ProcessGoneWithoutResultVoids) {
    start();
    Paired p = pair("Alice", "Bob");
    int64_t room = 0;
    auto proc = host_room(p, &room);
    proc->send({{"t", "match_started"}});
    // Its lobby connection drops.
    proc->ws.close();
    proc->wait_closed();
    json lost = p.a->wait_for("match_void");
    // Reading a field from an answer that is not an object throws, so a wait that ran out must
    // stop the test here first.
    ASSERT_TRUE(lost.is_object());
    EXPECT_EQ(lost.value("text", ""), "The match server stopped. No rating change.");
    EXPECT_TRUE(eventually([&] { return gone(p.host.pid); }));

    // A process that ends before it logged in.
    Paired q = pair("Carol", "Dave");
    // This process has no lobby connection that could drop, so its end has to be noticed from the
    // process itself. The players get the same text in both cases.
    quit(q.host.pid);
    lost = q.a->wait_for("match_void");
    ASSERT_TRUE(lost.is_object());
    EXPECT_EQ(lost.value("text", ""), "The match server stopped. No rating change.");
}

// A process that ignores SIGTERM is killed after the grace, and counts
// against the cap until it is really gone; the lobby ends every child when it
// stops.
class StubbornProcessTest : public MatchProcessTest {
protected:
    void SetUp() override {
        use_pack("test", "2.0", true);
        // With a single slot, one process that refuses to end is enough to block every other game
        // and the next spare.
        lobby.config.max_matches = 1;
        lobby.config.match_kill_grace = 0.5;
        lobby.config.spare_hold_seconds = 0.0;
    }
};

TEST_F(StubbornProcessTest, AStoppedProcessIsKilledAndCountedUntilReaped) {
    start();
    auto alice = player_of("Alice");
    FakeHost spare = next_host();
    ASSERT_GT(spare.pid, 0);
    alice->send({{"t", "host_server_game"}});
    ASSERT_TRUE(alice->wait_for("custom_starting").is_object());
    // Refused at its login: it is told to end, and ignores that.
    auto proc = process(spare.key, nullptr, "older");
    ASSERT_TRUE(alice->wait_for("custom_server_fail").is_object());
    // While it lives it holds the one slot: no other game, no new spare.
    alice->send({{"t", "host_server_game"}});
    // The process may already have been killed, half a second after it was told to end, and then
    // the request can rightly succeed. The refusal is expected only while the process is still
    // seen alive.
    if (!gone(spare.pid)) {
        EXPECT_EQ(alice->wait_for("custom_starting|custom_server_fail").value("t", ""), "custom_server_fail");
    }
    EXPECT_TRUE(eventually([&] { return gone(spare.pid); }, 20s)) << "never killed";
    // Then the slot is free again.
    FakeHost next = next_host(20s);
    EXPECT_GT(next.pid, 0);
    // Goes through every process recorded so far. Only the newest may be alive, or the cap of one
    // was broken.
    for (const auto& [pid, host] : hosts()) {
        (void)host;
        if (pid != next.pid) {
            EXPECT_TRUE(gone(pid)) << pid;
        }
    }
}

TEST_F(StubbornProcessTest, StoppingTheLobbyEndsEveryChild) {
    start();
    FakeHost spare = next_host();
    ASSERT_GT(spare.pid, 0);
    lobby.stop();
    // Checked at once and without polling, so stop() may not return before the child is gone. This
    // child ignores the polite signal, so stopping has to go as far as killing it.
    EXPECT_TRUE(gone(spare.pid));
}

TEST_F(LobbyMatchProcessTest, NoProcessesMeansPlayerHosted) {
    lobby.config.max_matches = 0;
    start();
    EXPECT_EQ(peer()->welcome.value("custom_server", true), true);  // on, but with no room for any
    // No process will appear, so the helper is told not to look for one.
    Paired p = pair("Alice", "Bob", false);
    // Either player may be picked to host, so the roles are compared as a set: one of each, in
    // whichever order.
    std::set<std::string> roles = {p.found_a.value("role", ""), p.found_b.value("role", "")};
    EXPECT_EQ(roles, (std::set<std::string>{"host", "join"}));
    EXPECT_FALSE(p.found_a.contains("server"));
    EXPECT_TRUE(hosts().empty());
}

TEST_F(LobbyMatchProcessTest, QueueRefusesAnotherBuild) {
    start();
    auto old = player_of("Alice", "older");
    // Told at once that it cannot update itself (no update is kept here).
    EXPECT_EQ(old->wait_for("error").value("reason", ""),
              "Your copy of Qel is too old to update itself. Download the new version of Qel to play online.");
    old->send({{"t", "queue_join"}});
    EXPECT_EQ(old->wait_for("error").value("reason", ""),
              "Ranked games here are on Qel 2.0 (you have Qel 1.0). Get the latest Qel to play ranked.");
    // The refusal is followed by a queue state, so the client is told that it is not searching.
    EXPECT_EQ(old->wait_for("queue").value("state", ""), "idle");
}

// Adds no setup of its own, because the test below has to spoil the game pack before the lobby
// starts.
class LobbyGameFindingTest : public MatchProcessTest {};

TEST_F(LobbyGameFindingTest, MissingPackOrBuildIdTurnsServerRunOff) {
    use_pack();
    // The pack itself stays in place and only the build id beside it is removed. That alone turns
    // server-run games off and leaves the announced build empty.
    fs::remove(fs::path(lobby.config.game_pack).parent_path() / "build_id.json");
    start();
    EXPECT_EQ(peer()->welcome.value("custom_server", true), false);
    EXPECT_EQ(peer()->welcome.value("build", "x"), "");
    // The lobby is stopped before its pack path changes and then started again, so the second
    // welcome comes from a start with no pack at all.
    lobby.stop();
    lobby.config.game_pack = (lobby.data_dir() / "nothing-here").string();
    start();
    EXPECT_EQ(peer()->welcome.value("custom_server", true), false);
}

}  // namespace
}  // namespace qel::test
