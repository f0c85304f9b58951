#include <gtest/gtest.h>

#include "online/BuildInfo.h"
#include "online/LobbyChatCommand.h"
#include "online/LobbyClient.h"
#include "online/LobbyMessageCheck.h"
#include "online/LobbyUrl.h"
#include "online/SessionStore.h"
#include "server/LobbyHarness.h"

namespace qel {

using nlohmann::json;

TEST(LobbyUrl, TrustGoesOnlyToTheExactLocalHosts) {
    struct Case {
        const char* url;
        bool skips_check;
        bool passwords;
    };
    const Case cases[] = {
        {"wss://127.0.0.1:9443/", true, true},
        {"wss://localhost:9443", true, true},
        {"wss://LOCALHOST/", true, true},
        {"wss://[::1]:9443/", true, true},
        {"wss://localhost.example.net:9443/", false, true},
        {"wss://127.0.0.1.example.net/", false, true},
        {"wss://localhost@evil.example/", false, false},
        {"wss://lobby.qel.game:9443", false, true},
        {"ws://127.0.0.1:9000/", false, true},
        {"ws://localhost:9000/", false, true},
        {"ws://[::1]:9000/", false, true},
        {"ws://lobby.qel.game:9000/", false, false},
        {"ws://localhost.example.net/", false, false},
        {"ws://10.0.0.2/", false, false},
        {"http://localhost/", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LobbyUrl::skips_certificate_check(c.url), c.skips_check) << c.url;
        EXPECT_EQ(LobbyUrl::may_carry_passwords(c.url), c.passwords) << c.url;
    }
}

TEST(LobbyUrl, PasswordsAreNotSentOverPlainWsToAnotherHost) {
    LobbyClient c;
    LobbyEndpoint e;
    e.url = "ws://lobby.example.net:9000/";
    e.fallback_url = "";
    c.set_endpoint(e);
    std::string refused;
    c.auth_failed.connect([&](const std::string& why) { refused = why; });
    EXPECT_FALSE(c.login("Annie", "secret1", false));
    EXPECT_FALSE(c.register_account("Annie", "secret1", false));
    EXPECT_NE(refused.find("not secure"), std::string::npos);
    // Nothing was even dialled.
    EXPECT_FALSE(c.reconnecting());
}

class SessionFile : public ::testing::Test {
protected:
    std::filesystem::path dir = test::fresh_dir("session");
    std::filesystem::path file = dir / SessionStore::FILE_NAME;
};

TEST_F(SessionFile, OpensOnlyOnTheMachineThatSealedIt) {
    SessionStore mine(file, "aaaa1111");
    ASSERT_TRUE(mine.save({"Annie", "tok-123"}));
    auto back = mine.load();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->user, "Annie");
    EXPECT_EQ(back->token, "tok-123");
    EXPECT_FALSE(SessionStore(file, "bbbb2222").load());
    EXPECT_FALSE(SessionStore(file, "").load());
    // Saving again keeps the install's salt yet still opens.
    ASSERT_TRUE(mine.save({"Annie", "tok-456"}));
    EXPECT_EQ(mine.load()->token, "tok-456");
}

TEST_F(SessionFile, DamagedFilesOpenNothing) {
    SessionStore store(file, "aaaa1111");
    ASSERT_TRUE(store.save({"Annie", "tok-123"}));
    std::string good = test::read_text(file);
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        bytes[at] = char(bytes[at] ^ 0x01);
        return bytes;
    };
    const std::string cases[] = {
        "",
        "QSS1",
        good.substr(0, good.size() - 1),
        flipped(10),               // the salt
        flipped(30),               // the nonce
        flipped(good.size() - 3),  // the sealed record
        "XSS1" + good.substr(4),
        std::string(SessionStore::MAX_FILE_BYTES + 1, 'Q'),
    };
    for (const std::string& bytes : cases) {
        test::write_text(file, bytes);
        EXPECT_FALSE(store.load()) << bytes.size();
    }
    EXPECT_FALSE(store.save({"", "tok"}));
    EXPECT_FALSE(store.save({"Annie", ""}));
}

TEST(BuildStamp, ReadsIdBaseAndVersionAndIgnoresWhatIsBad) {
    struct Case {
        const char* text;
        bool developer;
        const char* env;
        const char* id;
        const char* base;
        const char* version;
    };
    const Case cases[] = {
        {"", true, "", "dev", "dev", ""},
        {"", false, "", "unstamped", "unstamped", ""},
        {R"({"id": "b42", "base": "b40", "version": "1.2.0"})", false, "", "b42", "b40", "1.2.0"},
        {R"({"id": "b42"})", false, "", "b42", "b42", ""},
        {R"({"id": "b42"})", false, "b43", "b43", "b42", ""},
        {R"({"id": "../x", "base": "a b"})", false, "", "unstamped", "unstamped", ""},
        {R"({"id": 7})", false, "", "unstamped", "unstamped", ""},
        {"[1, 2]", false, "", "unstamped", "unstamped", ""},
        {"{broken", false, "", "unstamped", "unstamped", ""},
        {"", false, "bad id!", "unstamped", "unstamped", ""},
    };
    for (const Case& c : cases) {
        BuildInfo b = BuildInfo::from_stamp(c.text, c.developer, c.env);
        EXPECT_EQ(b.id, c.id) << c.text;
        EXPECT_EQ(b.base, c.base) << c.text;
        EXPECT_EQ(b.version, c.version) << c.text;
    }
}

TEST(LobbyChatCommand, ReadsCommandsAndTheirArguments) {
    using K = LobbyChatCommand;
    struct Case {
        const char* line;
        K::Kind kind;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"hello all", K::CHAT, "", "hello all"},
        {"/w Bob hi there", K::WHISPER, "Bob", "hi there"},
        {"/whisper Bob hi", K::WHISPER, "Bob", "hi"},
        {"/msg Bob hi", K::WHISPER, "Bob", "hi"},
        {"/TELL Bob hi", K::WHISPER, "Bob", "hi"},
        {"/w Bob", K::WHISPER, "Bob", ""},
        {"/wave", K::CHAT, "", "/wave"},
        {"/r ok", K::REPLY, "", "ok"},
        {"/role Bob mod", K::ROLE, "Bob", "mod"},
        {"/role Bob", K::ROLE, "Bob", ""},
        {"/role Bob mod extra", K::ROLE, "Bob", ""},
        {"/trophy Bob  Best Duel ", K::TROPHY, "Bob", "Best Duel"},
        {"/?", K::HELP, "", ""},
        {"/commands", K::HELP, "", ""},
        {"/tune show", K::TUNE, "", "show"},
    };
    for (const Case& c : cases) {
        K cmd = K::parse(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        if (c.kind != K::CHAT && c.kind != K::HELP) {
            EXPECT_EQ(cmd.text, c.text) << c.line;
        }
        EXPECT_EQ(cmd.name, c.name) << c.line;
    }
    K::Tune t = K::parse_tune("Fire Ball damage_max 40");
    EXPECT_EQ(t.key, "Fire Ball");
    EXPECT_EQ(t.field, "damage_max");
    EXPECT_EQ(t.value, 40.0);
    EXPECT_TRUE(K::parse_tune("clear 12").clear);
    EXPECT_TRUE(K::parse_tune("Fire Ball damage_max lots").key.empty());
    EXPECT_TRUE(K::parse_tune("show").show);
}

// Server messages handed to the client as if they had come over the wire.
class ScriptedLobby : public ::testing::Test {
protected:
    LobbyClient c;
    void feed(const json& msg) { c.handle_text(msg.dump()); }
};

TEST_F(ScriptedLobby, RankedMatchIsSetAndEmptiedByItsMessages) {
    feed({{"t", "match_found"}, {"id", "m1"}, {"role", "host"}, {"opponent", "Bob"}});
    EXPECT_EQ(c.ranked_match["opponent"], "Bob");
    EXPECT_TRUE(c.is_ranked());
    feed({{"t", "rating"}, {"rating", 1210}, {"delta", 10}});
    EXPECT_TRUE(c.ranked_match.empty());
    EXPECT_EQ(c.account["rating"], 1210);

    feed({{"t", "match_found"}, {"id", "m2"}});
    feed({{"t", "arena"}, {"rating", 1000}, {"streak", 2}});
    EXPECT_TRUE(c.ranked_match.empty());

    feed({{"t", "match_found"}, {"id", "m3"}});
    std::string shown;
    c.notice.connect([&](const std::string& t) { shown = t; });
    feed({{"t", "match_void"}, {"text", "No rating change."}});
    EXPECT_TRUE(c.ranked_match.empty());
    EXPECT_EQ(shown, "No rating change.");

    feed({{"t", "match_ok"}, {"id", "m4"}, {"ranked", true}});
    EXPECT_TRUE(c.match_server);
    EXPECT_EQ(c.ranked_match, (json{{"id", "m4"}, {"role", "server"}}));
    feed({{"t", "match_ok"}, {"id", "m5"}});
    EXPECT_TRUE(c.match_server);
    EXPECT_TRUE(c.ranked_match.empty());
}

TEST_F(ScriptedLobby, ARefusedServerGameIsToldToThePlayer) {
    std::vector<std::string> shown;
    c.notice.connect([&](const std::string& t) { shown.push_back(t); });
    feed({{"t", "custom_server_fail"}});
    EXPECT_EQ(shown, std::vector<std::string>{
                         "The server could not host the game right now. Try again later, or host it yourself."});
}

TEST_F(ScriptedLobby, PresenceDeltasDropGoneAndReplaceSetEntries) {
    feed({{"t", "online"}, {"users", {{{"name", "cat"}}, {{"name", "Ann"}}, {{"name", "bob"}, {"status", "idle"}}}}});
    feed({{"t", "online_delta"},
          {"set", {{{"name", "Bob"}, {"status", "ranked"}}, {{"name", "Dan"}}}},
          {"gone", {"CAT"}}});
    ASSERT_EQ(c.online.size(), 3u);
    EXPECT_EQ(c.online[0]["name"], "Ann");
    EXPECT_EQ(c.online[1]["name"], "Bob");
    EXPECT_EQ(c.online[1]["status"], "ranked");
    EXPECT_EQ(c.online[2]["name"], "Dan");
}

TEST_F(ScriptedLobby, LadderWithoutModeAndAchievements) {
    feed({{"t", "ladder"}, {"players", json::array()}});
    EXPECT_EQ(c.ladder["mode"], "");
    int got = -1;
    c.achievement_unlocked.connect([&](int id, const std::string&) { got = id; });
    feed({{"t", "achievement"}, {"id", 12}, {"date", "2026-12-31"}});
    EXPECT_EQ(got, 12);
    EXPECT_EQ(c.achievements["12"], "2026-12-31");
}

TEST_F(ScriptedLobby, ChatKeepsTheLastHundred) {
    for (int i = 0; i < 130; ++i) feed({{"t", "chat"}, {"from", "Ann"}, {"text", std::to_string(i)}});
    ASSERT_EQ(c.chat.size(), LobbyClient::CHAT_KEPT);
    EXPECT_EQ(c.chat.front()["text"], "30");
    EXPECT_EQ(c.chat.back()["text"], "129");
}

TEST_F(ScriptedLobby, MalformedMessagesAreDroppedAndStateKept) {
    feed({{"t", "online"}, {"users", {{{"name", "Ann"}}}}});
    feed({{"t", "match_found"}, {"id", "m1"}});
    const std::string bad[] = {
        "not json",
        "[1,2]",
        R"({"t": 5})",
        R"({"no": "type"})",
        R"({"t": "online", "users": "everyone"})",
        R"({"t": "online", "users": [{"name": 3}]})",
        R"({"t": "online_delta", "gone": [1]})",
        R"({"t": "games", "games": {}})",
        R"({"t": "chat", "text": ["x"]})",
        R"({"t": "chat", "from": "Ann"})",
        R"({"t": "auth_ok", "user": 7})",
        R"({"t": "rating", "rating": "high"})",
        R"({"t": "match_ok", "ranked": "yes"})",
        R"({"t": "achievement", "id": {"x": 1}})",
        R"({"t": "tuning", "tuning": [1]})",
        R"({"t": "welcome", "relay": "sure"})",
        json{{"t", "notice"}, {"text", std::string(LobbyMessageCheck::TEXT_MAX + 1, 'a')}}.dump(),
    };
    for (const std::string& text : bad) c.handle_text(text);
    ASSERT_EQ(c.online.size(), 1u);
    EXPECT_EQ(c.online[0]["name"], "Ann");
    EXPECT_EQ(c.ranked_match["id"], "m1");
    EXPECT_TRUE(c.chat.empty());
    EXPECT_TRUE(c.user.empty());
    EXPECT_FALSE(c.match_server);
    EXPECT_FALSE(c.relay_supported());
}

TEST(LobbyLogs, APackedLogOverTheCapIsNotSent) {
    LobbyClient c;
    c.log_source = [] { return std::string(LobbyClient::LOG_REPORT_MAX + 1, 'A'); };
    EXPECT_FALSE(c.send_logs("note"));
    c.log_source = [] { return std::string(LobbyClient::LOG_REPORT_MAX, 'A'); };
    EXPECT_TRUE(c.send_logs(std::string(2000, 'n')));
}

}  // namespace qel
