// Custom server games and update offers against a running server whose match
// processes are the fake match host.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/io/Base64.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "server/CustomServerGames.h"
#include "server/MatchProcessFixture.h"
#include "server/PatchOffers.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Passes client settings through settings_of() one at a time and looks at a single key of the
// result, then checks the whole result for settings that are not an object.
TEST(CustomServerGamesTest, SettingsAreKeptByKeyKindAndRange) {
    struct Case {
        json settings;
        const char* key;
        json expected;  // null: not kept
    };
    // Numbers are clamped, so 8 players become 6 and 1 becomes 2, while a wrong type falls back to
    // the default. "clash" needs exactly the small game: with 4 players it turns into "arena",
    // with 2 it stays. In the bot list 5 and -1 become 2 and 0, and the list ends at six entries.
    // The owner and the rated flag do not come from the client at all.
    const Case cases[] = {
        {{{"players", 8}}, "players", 6},
        {{{"players", 1}}, "players", 2},
        {json::object(), "players", 2},
        {{{"players", "6"}}, "players", 2},  // not a number
        {{{"draft", "clash"}, {"players", 4}}, "draft", "arena"},
        {{{"draft", "clash"}, {"players", 2}}, "draft", "clash"},
        {{{"draft", "bogus"}}, "draft", ""},
        {{{"map_events", "yes"}}, "map_events", nullptr},
        {{{"map_events", true}}, "map_events", true},
        {{{"turn_time", 1e300}}, "turn_time", 3600},
        {{{"online_bots", {5, -1, 1, "x", 1, 1, 1, 1, 1}}}, "online_bots", {2, 0, 1, 1, 1, 1}},
        {{{"game_name", "Fun\u0001 night"}}, "game_name", "Fun night"},
        {{{"map", std::string(60, 'm')}}, "map", std::string(40, 'm')},
        {{{"tuning", {{"x", 1}}}}, "tuning", nullptr},  // not a requested key
        {{{"rated", true}}, "rated", false},
        {{{"owner", "Mallory"}}, "owner", "Alice"},
    };
    for (const Case& c : cases) {
        json out = CustomServerGames::settings_of({{"settings", c.settings}}, "Alice");
        // A null expectation asks that the key be absent, which is not the same as being present
        // with a default value.
        if (c.expected.is_null()) {
            EXPECT_FALSE(out.contains(c.key)) << c.settings.dump();
        } else {
            EXPECT_EQ(out.value(c.key, json()), c.expected) << c.settings.dump();
        }
        EXPECT_EQ(out.value("custom", false), true);
    }
    // Text in place of an object counts as no settings. Comparing the whole object also shows
    // which keys are always filled in and that optional ones such as the map are left out.
    json none = CustomServerGames::settings_of({{"settings", "players=6"}}, "Alice");
    EXPECT_EQ(none, (json{{"players", 2}, {"owner", "Alice"}, {"custom", true}, {"rated", false}, {"draft", ""}}));
}

// Letters, digits, dots, underscores and hyphens stay; separators, spaces and bytes outside ASCII
// go. "../../etc/passwd" keeps its dots but loses its slashes, so what is left is one plain file
// name that cannot lead to another folder.
TEST(PatchOffersTest, NamesKeepOnlySafeCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Linux", "Linux"},         {"../../etc/passwd", "....etcpasswd"},
        {"a b/c\\d", "abcd"},       {"v1.2_x-y", "v1.2_x-y"},
        {"\xc3\xa9t\xc3\xa9", "t"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(PatchOffers::patch_name(in), out) << in;
}

class LobbyCustomGamesTest : public MatchProcessTest {
protected:
    void SetUp() override {
        use_pack();
        // Has to be set before a test calls start(). The short linger lets a settled match's
        // process end well within the time the test waits for it.
        lobby.config.match_linger_seconds = 0.5;
    }
    // One change can send the list more than once, so this reads on until 300 ms pass without a
    // new one and returns the latest. If none came the result is null, for which empty() is true
    // as well.
    static json last_games(Peer& p) {
        json games;
        for (json msg = p.wait_for("games", 300ms); !msg.is_discarded(); msg = p.wait_for("games", 300ms))
            games = msg["games"];
        return games;
    }
};

TEST_F(LobbyCustomGamesTest, OwnerRunsAServerGame) {
    start();
    auto alice = player_of("Alice");
    auto bob = player_of("Bob");
    // Each odd value here is checked further down: 8 players become 6, which in turn rules out
    // "clash", the title loses its spaces, and the blank password makes the game public in spite
    // of the private flag.
    alice->send({{"t", "host_server_game"},
                 {"settings", {{"players", 8}, {"draft", "clash"}}},
                 {"title", "  Fun  "},
                 {"private", true},
                 {"password", ""},
                 {"map", "Grassy Hills"}});
    json starting = alice->wait_for("custom_starting");
    ASSERT_TRUE(starting.is_object());
    int64_t mid = starting.value("id", int64_t(0));
    FakeHost host = host_of(mid);
    ASSERT_GT(host.pid, 0);
    // The process starts on its own time after "custom_starting", so its settings file is waited
    // for and not expected at once.
    ASSERT_TRUE(eventually([&] { return fs::exists(host.settings); }));
    json settings = read_json(host.settings);
    EXPECT_EQ(settings.value("players", 0), 6);
    EXPECT_EQ(settings.value("draft", ""), "arena");
    EXPECT_EQ(settings.value("owner", ""), "Alice");
    EXPECT_EQ(settings.value("custom", false), true);
    EXPECT_EQ(settings.value("rated", true), false);
    // One at a time per account.
    alice->send({{"t", "host_server_game"}});
    EXPECT_TRUE(alice->wait_for("custom_server_fail").is_object());

    json ok;
    // Logs in as the match process by means of the key that the fake host was given, and keeps the
    // server's answer for comparison.
    auto proc = process(host.key, &ok);
    EXPECT_EQ(ok, (json{{"t", "match_ok"}, {"id", mid}, {"ranked", false}}));
    // Three ids are in play from here: mid names the match, room the relay room the process opens,
    // and listing the entry in the game list. The owner learns the last two from "custom_ready".
    proc->send({{"t", "relay_open"}});
    int64_t room = proc->wait_for("relay_ok").value("room", int64_t(0));
    json ready = alice->wait_for("custom_ready");
    EXPECT_EQ(ready.value("relay", int64_t(0)), room);
    int64_t listing = ready.value("id", int64_t(0));
    // Out of the list while only the process is in its room.
    EXPECT_TRUE(last_games(*bob).empty());
    // The owner entering the room is what makes the game appear in the lists of others.
    alice->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(alice->wait_for("relay_ok|relay_fail").value("t", ""), "relay_ok");
    json games = last_games(*bob);
    ASSERT_EQ(games.size(), 1u);
    const json& g = games[0];
    EXPECT_EQ(g.value("id", int64_t(0)), listing);
    EXPECT_EQ(g.value("title", ""), "Fun");
    EXPECT_EQ(g.value("host", ""), "Alice");
    EXPECT_EQ(g.value("private", true), false);  // no password: public
    EXPECT_EQ(g.value("server", false), true);
    EXPECT_EQ(g.value("max", 0), 6);
    EXPECT_EQ(g.value("status", ""), "open");
    EXPECT_EQ(g.value("build", ""), "test");
    proc->send({{"t", "match_started"}});
    games = last_games(*bob);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].value("status", ""), "playing");
    // The process's report settles the match without any word from the players.
    proc->send({{"t", "match_report"}, {"result", {{"winner", "Alice"}, {"players", json::array()}}}});
    // Settled: its process is ended, and its listing goes with it.
    EXPECT_TRUE(eventually([&] { return gone(host.pid); }, 10s));
    EXPECT_TRUE(eventually([&] { return last_games(*bob).empty(); }));
    // The owner may start another.
    alice->send({{"t", "host_server_game"}});
    EXPECT_TRUE(alice->wait_for("custom_starting").is_object());
}

// Follows Bob through a private game: refused at the room, asking to be let in, and admitted once
// Alice, who is in the room, agrees.
TEST_F(LobbyCustomGamesTest, PlayersInAPrivateServerGameLetOthersIn) {
    start();
    auto alice = player_of("Alice");
    auto bob = player_of("Bob");
    alice->send({{"t", "host_server_game"}, {"private", true}, {"password", "pw"}});
    int64_t mid = alice->wait_for("custom_starting").value("id", int64_t(0));
    FakeHost host = host_of(mid);
    auto proc = process(host.key);
    proc->send({{"t", "relay_open"}});
    int64_t room = proc->wait_for("relay_ok").value("room", int64_t(0));
    int64_t listing = alice->wait_for("custom_ready").value("id", int64_t(0));
    // Nobody in the room yet to decide.
    bob->send({{"t", "ask_join"}, {"id", listing}});
    // The match process has been in the room since it opened it, but it does not count as somebody
    // who can decide.
    EXPECT_EQ(bob->wait_for("error").value("reason", ""), "Nobody is there to let you in.");
    // The owner was let in without the password.
    alice->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(alice->wait_for("relay_ok|relay_fail").value("t", ""), "relay_ok");
    bob->send({{"t", "relay_join"}, {"room", room}});
    // Bob has neither given the password nor been let in, so knowing the room's number is not
    // enough.
    EXPECT_EQ(bob->wait_for("relay_ok|relay_fail").value("t", ""), "relay_fail");
    bob->send({{"t", "ask_join"}, {"id", listing}});
    json request = alice->wait_for("join_request");
    EXPECT_EQ(request.value("user", ""), "Bob");
    // Only the room's players answer.
    proc->send({{"t", "join_answer"}, {"from", request["from"]}, {"ok", true}});
    alice->send({{"t", "join_answer"}, {"from", request["from"]}, {"ok", true}});
    EXPECT_TRUE(alice->wait_for("join_settled").is_object());
    EXPECT_EQ(bob->wait_for("game_access").value("id", int64_t(0)), listing);
    // This is the same message that failed before. The access granted in between takes the place
    // of the password.
    bob->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(bob->wait_for("relay_ok|relay_fail").value("t", ""), "relay_ok");
}

TEST_F(LobbyCustomGamesTest, RefusedWithoutRoomOrOfAnotherBuild) {
    // With no match slots at all the request fails whatever the client's build, so this part tests
    // the lack of room alone.
    lobby.config.max_matches = 0;
    start();
    auto alice = player_of("Alice");
    alice->send({{"t", "host_server_game"}});
    EXPECT_TRUE(alice->wait_for("custom_server_fail").is_object());
    lobby.stop();
    // Now there is room, which leaves the differing build as the reason for the second refusal.
    // The limit is changed while the server is stopped.
    lobby.config.max_matches = 2;
    start();
    auto old = player_of("Bob", "older");
    old->send({{"t", "host_server_game"}});
    EXPECT_TRUE(old->wait_for("custom_server_fail").is_object());
}

// The owner hears when the process it waits for cannot run the game: one of
// another build is refused at its login, and one that ends before it logs in
// is gone.
TEST_F(LobbyCustomGamesTest, OwnerHearsOfAProcessThatFails) {
    start();
    auto alice = player_of("Alice");
    // Asks for a game as Alice and returns its process. The second call can succeed only if the
    // first failure has freed her one game.
    auto start_game = [&] {
        alice->send({{"t", "host_server_game"}});
        int64_t mid = alice->wait_for("custom_starting").value("id", int64_t(0));
        return host_of(mid);
    };
    FakeHost refused = start_game();
    ASSERT_GT(refused.pid, 0);
    json answer;
    // The key is the right one; only the build named at the login differs, and that is enough for
    // the refusal.
    auto proc = process(refused.key, &answer, "older");
    EXPECT_EQ(answer.value("reason", ""), "Not this build.");
    EXPECT_TRUE(alice->wait_for("custom_server_fail").is_object());

    FakeHost ended = start_game();
    ASSERT_GT(ended.pid, 0);
    // This process ends before it ever connects, so there is no closing connection to tell the
    // server. The longer wait below allows for the end of the process being noticed.
    quit(ended.pid);
    EXPECT_TRUE(alice->wait_for("custom_server_fail", 10s).is_object());
    // Nothing is left of either: the owner may start another.
    alice->send({{"t", "host_server_game"}});
    EXPECT_TRUE(alice->wait_for("custom_starting").is_object());
}

// One address cannot take every match slot with several accounts.
TEST_F(LobbyCustomGamesTest, ServerGamesAreCappedPerAddress) {
    // The slots must outnumber the games started here, or the total limit could cause the refusal.
    // With the highest cap allowed below, 4, one address starts four and the other address one,
    // which is five of six.
    lobby.config.max_matches = 6;
    start();
    const int cap = lobby.config.custom_games_per_address;
    ASSERT_GE(cap, 1);
    ASSERT_LT(cap, 5);
    std::vector<std::unique_ptr<Peer>> same;
    // One account more than the cap, each asking only once, so the limit of one game per account
    // plays no part.
    for (int i = 0; i <= cap; ++i) same.push_back(player_of("Sock" + std::to_string(i)));
    for (int i = 0; i <= cap; ++i) {
        same[i]->send({{"t", "host_server_game"}});
        const char* expected = i < cap ? "custom_starting" : "custom_server_fail";
        EXPECT_EQ(same[i]->wait_for("custom_starting|custom_server_fail").value("t", ""), expected) << i;
    }
    auto other = player_of("Elsewhere", "test", "127.0.0.2");
    other->send({{"t", "host_server_game"}});
    EXPECT_EQ(other->wait_for("custom_starting|custom_server_fail").value("t", ""), "custom_starting");
}

// Sets up a server whose own build is b2, with an update from b1 for Linux in its patches folder.
// A manifest is found by its file name, made of the platform, an underscore and the base.
class LobbyPatchTest : public MatchProcessTest {
protected:
    fs::path patches;
    std::string pack;
    void SetUp() override {
        use_pack("b2");
        patches = lobby.data_dir() / "patches";
        fs::create_directories(patches);
        // The size is chosen against chunks of 160000 bytes: two full ones leave a last one of
        // 80000.
        pack.resize(400000);
        // Neighbouring bytes differ, so a chunk that starts a few bytes off does not compare
        // equal.
        for (size_t i = 0; i < pack.size(); ++i) pack[i] = static_cast<char>(i * 7);
        write_text(patches / "b1-b2.pack", pack);
        write_text(patches / "Linux_b1.json", json{{"base", "b1"},
                                                   {"target", "b2"},
                                                   {"platform", "Linux"},
                                                   {"sha256", "00"},
                                                   {"size", 400000},
                                                   {"sig", "s"},
                                                   {"file", "b1-b2.pack"}}
                                                  .dump());
        // This manifest is well formed, but the file it names starts with a dot.
        write_text(patches / "Linux_hidden.json", json{{"target", "b2"}, {"file", ".b1-b2.pack"}}.dump());
        // Valid JSON that is an array, so reading it succeeds and it is the check for an object
        // that has to turn it down.
        write_text(patches / "Linux_bad.json", "[1, 2]");
    }
    // A client that says hello as the given build, base and platform.
    std::unique_ptr<Peer> client(const std::string& build, const std::string& base, const std::string& platform) {
        auto p = peer();
        p->send({{"t", "hello"}, {"build", build}, {"base", base}, {"platform", platform}, {"version", "1.0"}});
        EXPECT_TRUE(p->wait_for("welcome").is_object());
        // What the first "hello" brought came before.
        p->seen.clear();
        return p;
    }
};

TEST_F(LobbyPatchTest, OffersAndChunks) {
    start();
    auto c = client("b1", "b1", "Linux");
    json offer = c->wait_for("patch_offer");
    // The offer is the manifest with the message type added; every field of it reaches the client
    // unchanged.
    EXPECT_EQ(offer, (json{{"t", "patch_offer"},
                           {"base", "b1"},
                           {"target", "b2"},
                           {"platform", "Linux"},
                           {"sha256", "00"},
                           {"size", 400000},
                           {"sig", "s"},
                           {"file", "b1-b2.pack"}}));
    // The offset is JSON so that a text can be sent too; at is the offset the answer must name,
    // and bytes the length of its data.
    struct Case {
        json offset;
        int64_t at;
        size_t bytes;
    };
    // An offset inside the file is used as it is: from 320000 there are 400000 - 320000 = 80000
    // bytes left. A larger one is brought back to the size, and a negative or non-numeric one
    // counts as 0.
    const Case cases[] = {
        {0, 0, 160000},  {320000, 320000, 80000}, {999999, 400000, 0},  // past the end: an empty chunk at the end
        {-5, 0, 160000}, {"x", 0, 160000},
    };
    for (const Case& k : cases) {
        c->send({{"t", "patch_get"}, {"target", "b2"}, {"offset", k.offset}});
        json chunk = c->wait_for("patch_chunk");
        ASSERT_TRUE(chunk.is_object()) << k.offset.dump();
        EXPECT_EQ(chunk.value("target", ""), "b2");
        EXPECT_EQ(chunk.value("offset", int64_t(-1)), k.at) << k.offset.dump();
        auto data = Base64::decode(chunk.value("data", ""));
        ASSERT_TRUE(data.has_value());
        // For the chunk at the end, substr() starts exactly at the size, which is allowed and
        // gives an empty string.
        EXPECT_EQ(*data, pack.substr(static_cast<size_t>(k.at), k.bytes)) << k.offset.dump();
    }
    // Only the target on offer can be fetched; a client asking for another build is told that it
    // is gone.
    c->send({{"t", "patch_get"}, {"target", "b3"}, {"offset", 0}});
    EXPECT_TRUE(c->wait_for("patch_gone").is_object());
}

TEST_F(LobbyPatchTest, StrandedDevAndBadManifests) {
    start();
    const std::string too_old =
        "Your copy of Qel is too old to update itself. Download the new version of Qel to play online.";
    struct Case {
        std::string build, base, platform;
        bool stranded;
    };
    // A client is stranded when it has another build than the server's and no usable manifest. In
    // the last row "b/1" and "Lin/ux" lose their slashes, so Linux_b1.json is found and the client
    // gets an offer.
    const Case cases[] = {
        {"dev", "b0", "Linux", false},   // never stranded, never offered
        {"b2", "b1", "Linux", false},    // already the game's build
        {"b0", "b0", "Linux", true},     // no manifest for it
        {"b0", "", "Linux", true},       // no base: no manifest
        {"b0", "bad", "Linux", true},    // not an object
        {"b0", "b/1", "Lin/ux", false},  // cleaned to b1's manifest
    };
    for (const Case& k : cases) {
        auto c = client(k.build, k.base, k.platform);
        // Collects everything the hello brought in one go, so that a message that should not be
        // there is looked for in the same batch as one that should.
        auto got = c->settle();
        auto errors = of_type(got, "error");
        EXPECT_EQ(errors.size(), k.stranded ? 1u : 0u) << k.build << " " << k.base;
        if (!errors.empty()) {
            EXPECT_EQ(errors[0].value("reason", ""), too_old);
        }
        bool offered = !of_type(got, "patch_offer").empty();
        // Of the six rows only the last meets all three conditions, so exactly one client is
        // offered an update.
        EXPECT_EQ(offered, k.build != "dev" && k.build != "b2" && !k.stranded) << k.build << " " << k.base;
    }
    // A manifest naming a hidden file sends nothing.
    auto c = client("b0", "hidden", "Linux");
    c->send({{"t", "patch_get"}, {"target", "b2"}, {"offset", 0}});
    EXPECT_TRUE(c->wait_for("patch_gone").is_object());
}

// What a client says of itself reaches the log only without control
// characters: a line break there would write a log line of its own.
TEST_F(LobbyPatchTest, HelloTextsCannotForgeLogLines) {
    start();
    // Has to exist before the clients connect, since the lines under test are written while their
    // hellos are handled.
    LogCapture log;
    // Holds a line feed that would begin a new log line, then a carriage return and an escape
    // sequence that would clear the line on a terminal.
    const std::string forged = "\nranked match 7: Alice beat Bob\r\x1b[2K";
    struct Case {
        std::string build, base, platform;
        const char* logged;
    };
    // The rows reach two different log lines. In the first the cleaned base and platform match a
    // manifest, so an offer is logged; in the second they match none, so the client is told to
    // download.
    const Case cases[] = {
        {"b0" + forged, "b\n1", "Lin\rux", "offered update b2"},  // found by the cleaned names
        {"b0" + forged, "none" + forged, "Linux" + forged, "to download the new version"},
    };
    for (const Case& k : cases) {
        auto c = client(k.build, k.base, k.platform);
        c->settle();
        // Shows that the expected line was really written; without it the loop below would also
        // pass on an empty log.
        EXPECT_TRUE(log.contains(k.logged)) << k.logged;
    }
    for (const LogCapture::Line& line : log.lines()) {
        // The cast matters where char is signed: a byte of a character outside ASCII would be
        // negative there and fail the comparison.
        for (char ch : line.text) EXPECT_GE(static_cast<unsigned char>(ch), 32) << line.text;
    }
}

TEST(LogTextTest, ControlCharactersBecomeMarks) {
    // Each control character becomes one mark, however many bytes it takes in UTF-8: the two bytes
    // of NEL give one "?", and so do the three of a line separator. The string with a zero byte is
    // built with its length, as it would otherwise end at that byte.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"a\nb\rc\td", "a?b?c?d"},
        {std::string("nul\0x", 5), "nul?x"},
        {"del\x7f", "del?"},
        {"c1\xc2\x85x", "c1?x"},                                   // NEL
        {"ls\xe2\x80\xa8ps\xe2\x80\xa9", "ls?ps?"},                // line and paragraph separators
        {"caf\xc3\xa9 \xe2\x80\x94", "caf\xc3\xa9 \xe2\x80\x94"},  // other text stays
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(LogText::clean(in), out) << in;
}

}  // namespace
}  // namespace qel::test
