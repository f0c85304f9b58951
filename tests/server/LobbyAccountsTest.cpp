// Accounts against a running server: registration, logins, tokens, the
// failure limits, a second device, password changes and roles.

#include <gtest/gtest.h>

#include "server/LobbyHarness.h"
#include "platform/crypto/Crypto.h"
#include "platform/io/Base64.h"

namespace qel::test {
namespace {

class LobbyAccountsTest : public LobbyTest {
protected:
    // An account record as an older server wrote it.
    json old_record(const std::string& name, const std::string& password, int iterations, const std::string& role = "") {
        json record = LobbyHarness::password_fields(password, iterations);
        record.update({{"name", name}, {"created", "2025-03-04T05:06:07"}, {"rating", 1500}, {"role", role}});
        return record;
    }
};

TEST_F(LobbyAccountsTest, RegistrationAppliesNameAndPasswordRules) {
    start();
    auto a = peer();
    struct Case {
        std::string name;
        std::string pass;
        std::string reason;  // "" for success
    };
    const std::vector<Case> cases = {
        {"ab", "secret1", "Names are 3 to 16 characters."},
        {"abcdefghijklmnopq", "secret1", "Names are 3 to 16 characters."},
        {"two  spaces", "secret1", "Names use letters, numbers, spaces and underscores."},
        {"bang!", "secret1", "Names use letters, numbers, spaces and underscores."},
        {"na\xc3\xafve", "secret1", "Names use letters, numbers, spaces and underscores."},
        {"shorty", "12345", "Passwords need at least 6 characters."},
        {"  Spaced Out  ", "secret1", ""},
    };
    for (const auto& c : cases) {
        json answer = a->register_user(c.name, c.pass);
        if (c.reason.empty()) {
            ASSERT_EQ(answer.value("t", ""), "auth_ok") << c.name;
            EXPECT_EQ(answer["user"], "Spaced Out");
            EXPECT_EQ(answer["rating"], 1500);
            EXPECT_FALSE(answer.contains("token"));
        } else {
            EXPECT_EQ(answer.value("reason", ""), c.reason) << c.name;
        }
    }
    auto b = peer();
    json taken = b->register_user("SPACED OUT");
    EXPECT_EQ(taken.value("reason", ""), "That name is taken.");

    // The record on disk: the stored spelling, a salted hash and the new round count.
    json file = lobby.account_file("spaced out");
    EXPECT_EQ(file["name"], "Spaced Out");
    EXPECT_EQ(file["iterations"], lobby.config.hash_rounds);
    EXPECT_EQ(Base64::decode(file["salt"].get<std::string>()).value_or("").size(), 16u);
    EXPECT_EQ(Base64::decode(file["hash"].get<std::string>()).value_or("").size(), 32u);
    EXPECT_EQ(read_text(lobby.data_dir() / "accounts" / "spaced%20out.json").find("secret1"), std::string::npos);
}

TEST_F(LobbyAccountsTest, LoginByPasswordAndMessagesWaitForTheHash) {
    start();
    peer()->register_user("Alice");
    auto a = peer();
    // The chat is read while the login still hashes; it must be handled after it.
    a->send({{"t", "login"}, {"user", " alice "}, {"pass", "secret1"}});
    a->send({{"t", "chat"}, {"text", "hi all"}});
    json ok = a->wait_for("auth_ok|auth_error");
    EXPECT_EQ(ok.value("t", ""), "auth_ok");
    EXPECT_EQ(ok["user"], "Alice");
    for (const char* key : {"rating", "games", "wins", "losses", "xp", "outfit", "role", "achievements", "arena", "arena_run"})
        EXPECT_TRUE(ok.contains(key)) << key;
    json chat = a->wait_for("chat");
    while (chat.value("system", false)) chat = a->wait_for("chat");
    EXPECT_EQ(chat["text"], "hi all");
    EXPECT_EQ(chat["from"], "Alice");

    // A missing account and a wrong password read the same.
    auto b = peer();
    EXPECT_EQ(b->login("Alice", "wrong!!").value("reason", ""), "Wrong account name or password.");
    EXPECT_EQ(b->login("Nobody Here", "secret1").value("reason", ""), "Wrong account name or password.");
}

TEST_F(LobbyAccountsTest, OlderRecordIsRehashedAtItsNextLogin) {
    lobby.write_account(old_record("Oldie", "hunter22", 10));
    start();
    auto a = peer();
    ASSERT_EQ(a->login("oldie", "hunter22").value("t", ""), "auth_ok");
    json file = lobby.account_file("oldie");
    EXPECT_EQ(file["iterations"], lobby.config.hash_rounds);
    EXPECT_EQ(file["created"], "2025-03-04T05:06:07");
    // The new hash works, and the old one no longer stands.
    auto b = peer();
    EXPECT_EQ(b->login("Oldie", "hunter22").value("t", ""), "auth_ok");
}

TEST_F(LobbyAccountsTest, FixedRecordBytesStillLogIn) {
    // Bytes an earlier server wrote (PBKDF2-SHA256, salt 00..0f, 1000 rounds;
    // the token's SHA-256 digest), worked out apart from this code base.
    int64_t later = static_cast<int64_t>(std::time(nullptr)) + 86400;
    lobby.write_account({{"name", "Fixed"},
                         {"salt", "AAECAwQFBgcICQoLDA0ODw=="},
                         {"hash", "b4kmzkylwlpSeG3S4SvEbhe9KJxOBzqPbQR+fvx0jIg="},
                         {"iterations", 1000},
                         {"tokens", json::array({{{"hash", "weMkIaT5ImL9LsS+FJSf6UQ+21Qg4LzqWFLAAaCfOC4="},
                                                  {"expires", later}}})}});
    start();
    auto a = peer();
    a->send({{"t", "login_token"}, {"user", "fixed"}, {"token", "stale-token-text"}});
    EXPECT_EQ(a->wait_for("auth_ok|auth_error").value("t", ""), "auth_ok");
    EXPECT_EQ(peer()->login("Fixed", "secret1").value("t", ""), "auth_ok");
    EXPECT_EQ(peer()->login("Fixed", "secret2").value("t", ""), "auth_error");
}

TEST_F(LobbyAccountsTest, SavedLoginTokens) {
    start();
    auto a = peer();
    json first = a->register_user("Tokie", "secret1", true);
    ASSERT_EQ(first.value("t", ""), "auth_ok");
    std::string token1 = first.value("token", "");
    EXPECT_EQ(token1.size(), 44u);

    // From addresses of their own, so the refusals do not add up to the
    // per-address limit.
    int next_address = 2;
    auto token_login = [&](const std::string& token) {
        auto p = peer("127.0.1." + std::to_string(next_address++));
        p->send({{"t", "login_token"}, {"user", "tokie"}, {"token", token}});
        return p->wait_for("auth_ok|auth_error");
    };
    json ok = token_login(token1);
    EXPECT_EQ(ok.value("t", ""), "auth_ok");
    EXPECT_FALSE(ok.contains("token"));

    // Five more remembered logins push the first token out.
    std::vector<std::string> tokens;
    for (int i = 0; i < 5; ++i) tokens.push_back(peer()->login("Tokie", "secret1", true).value("token", ""));
    EXPECT_EQ(lobby.account_file("tokie")["tokens"].size(), 5u);
    json refused = token_login(token1);
    EXPECT_EQ(refused.value("reason", ""), "Your saved login has expired. Enter your password.");
    EXPECT_EQ(refused.value("token_rejected", false), true);
    EXPECT_EQ(token_login(tokens[0]).value("t", ""), "auth_ok");

    // Each use moves the expiry 30 days ahead; the file keeps only a digest.
    json file = lobby.account_file("tokie");
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (const auto& entry : file["tokens"]) {
        EXPECT_GE(entry["expires"].get<int64_t>(), now + 30 * 86400 - 60);
        EXPECT_NE(entry["hash"], tokens[0]);
    }

    // "logout" with "forget" drops that token only.
    auto b = peer();
    ASSERT_EQ(b->login("Tokie", "secret1").value("t", ""), "auth_ok");
    b->send({{"t", "logout"}, {"forget", tokens[1]}});
    b->settle();
    EXPECT_EQ(lobby.account_file("tokie")["tokens"].size(), 4u);
    EXPECT_EQ(token_login(tokens[1]).value("t", ""), "auth_error");

    // A password change refuses every token.
    auto c = peer();
    ASSERT_EQ(c->login("Tokie", "secret1").value("t", ""), "auth_ok");
    c->send({{"t", "change_password"}, {"old", "secret1"}, {"new", "secret2"}});
    EXPECT_FALSE(c->wait_for("password_changed").is_discarded());
    for (size_t i = 2; i < tokens.size(); ++i) EXPECT_EQ(token_login(tokens[i]).value("t", ""), "auth_error");
    EXPECT_EQ(peer()->login("Tokie", "secret2").value("t", ""), "auth_ok");
}

TEST_F(LobbyAccountsTest, TokenNotUsedForThirtyDaysIsRefused) {
    json record = old_record("Stale", "secret1", 1000);
    std::string token = "stale-token-text";
    record["tokens"] = json::array({{{"hash", Base64::encode(Crypto::sha256(token))},
                                     {"expires", static_cast<int64_t>(std::time(nullptr)) - 1}}});
    lobby.write_account(record);
    start();
    auto a = peer();
    a->send({{"t", "login_token"}, {"user", "Stale"}, {"token", token}});
    EXPECT_EQ(a->wait_for("auth_ok|auth_error").value("token_rejected", false), true);
    // The expired entry owes nobody an answer; it leaves the file shortly.
    EXPECT_TRUE(eventually([&] { return lobby.account_file("stale")["tokens"].empty(); }));
}

TEST_F(LobbyAccountsTest, FailureLimitsPerConnectionAddressAndAccount) {
    start();
    peer()->register_user("Target");
    peer("127.0.0.3")->register_user("Other");
    auto a = peer();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a->login("Target", "wrong!!").value("reason", ""), "Wrong account name or password.");
    // The sixth try is refused even with the right password.
    EXPECT_EQ(a->login("Target", "secret1").value("reason", ""), "Too many attempts. Wait a minute.");
    // Another address with no failures of its own still logs in (slowed
    // down, never refused: nobody can lock another player out) ...
    EXPECT_EQ(peer("127.0.0.2")->login("Target", "secret1").value("t", ""), "auth_ok");
    // ... and a new connection from the failing address gets no tries at another account.
    EXPECT_EQ(peer()->login("Other", "secret1").value("reason", ""), "Too many attempts. Wait a minute.");
    // Elsewhere, other accounts are untouched.
    EXPECT_EQ(peer("127.0.0.4")->login("Other", "secret1").value("t", ""), "auth_ok");
}

TEST_F(LobbyAccountsTest, LoginFromASecondDeviceClosesTheFirst) {
    start();
    auto first = peer();
    ASSERT_EQ(first->register_user("Twice").value("t", ""), "auth_ok");
    auto second = peer();
    ASSERT_EQ(second->login("twice").value("t", ""), "auth_ok");
    EXPECT_EQ(first->wait_for("error").value("reason", ""), "Logged in from somewhere else.");
    EXPECT_TRUE(first->wait_closed());
    // The account has one connection: a whisper reaches the second only.
    auto third = peer();
    third->register_user("Caller");
    third->send({{"t", "whisper"}, {"to", "Twice"}, {"text", "ping"}});
    json line = second->wait_for("chat");
    while (line.value("system", false)) line = second->wait_for("chat");
    EXPECT_EQ(line.value("text", ""), "ping");
    EXPECT_TRUE(line.value("whisper", false));
}

TEST_F(LobbyAccountsTest, ChangePasswordChecksTheCurrentOne) {
    start();
    auto a = peer();
    a->register_user("Changer");
    a->send({{"t", "change_password"}, {"old", "nope!!"}, {"new", "newpass1"}});
    EXPECT_EQ(a->wait_for("error").value("reason", ""), "Your current password is wrong.");
    a->send({{"t", "change_password"}, {"old", "secret1"}, {"new", "short"}});
    EXPECT_EQ(a->wait_for("error").value("reason", ""), "Passwords need at least 6 characters.");
    a->send({{"t", "change_password"}, {"old", "secret1"}, {"new", "newpass1"}});
    EXPECT_FALSE(a->wait_for("password_changed").is_discarded());
    EXPECT_EQ(peer()->login("Changer", "newpass1").value("t", ""), "auth_ok");
}

TEST_F(LobbyAccountsTest, RolesAndWhoMayChangeThem) {
    lobby.write_account(old_record("Boss", "secret1", 1000, "admin"));
    lobby.write_account(old_record("Maker", "secret1", 1000, "dev"));
    start();
    auto player = peer();
    player->register_user("Pleb");
    auto boss = peer();
    ASSERT_EQ(boss->login("Boss").value("t", ""), "auth_ok");
    auto maker = peer();
    ASSERT_EQ(maker->login("Maker").value("t", ""), "auth_ok");

    auto set_role = [](Peer& p, const std::string& user, const std::string& role) {
        p.settle();
        p.send({{"t", "set_role"}, {"user", user}, {"role", role}});
        return p.wait_for("notice|error");
    };
    EXPECT_EQ(set_role(*player, "Boss", "none").value("reason", ""), "Only an administrator can do that.");
    EXPECT_EQ(set_role(*boss, "pleb", " MOD ").value("text", ""), "Pleb is now a moderator.");
    EXPECT_EQ(player->wait_for("role").value("role", "?"), "mod");
    EXPECT_EQ(player->wait_for("notice").value("text", ""), "You are now a moderator.");
    EXPECT_EQ(lobby.account_file("pleb")["role"], "mod");
    EXPECT_EQ(set_role(*boss, "Pleb", "player").value("text", ""), "Pleb is now an ordinary player.");
    EXPECT_EQ(set_role(*boss, "Ghost", "mod").value("reason", ""), "There is no account called Ghost.");
    EXPECT_EQ(set_role(*boss, "Pleb", "king").value("reason", ""), "A role is mod, admin, dev or none.");
    EXPECT_EQ(set_role(*boss, "Pleb", "admin").value("reason", ""), "Only the developer can do that.");
    EXPECT_EQ(set_role(*boss, "Maker", "none").value("reason", ""), "Only the developer can do that.");
    EXPECT_EQ(set_role(*maker, "Maker", "admin").value("reason", ""), "That is the last developer.");
    EXPECT_EQ(set_role(*maker, "Pleb", "dev").value("text", ""), "Pleb is now a developer.");
    EXPECT_EQ(set_role(*maker, "Maker", "admin").value("text", ""), "Maker is now an administrator.");
    // An administrator may be demoted even when none other remains.
    EXPECT_EQ(set_role(*player, "Boss", "none").value("text", ""), "Boss is now an ordinary player.");
}

}  // namespace
}  // namespace qel::test
