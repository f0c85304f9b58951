// Limits that hold against one person with many connections, accounts or
// messages, against a running server: no lockout of another account, login
// attempts counted while they hash, registrations per address, role-like
// names, friend-request and outfit loops, arena re-rolls, log-report header
// forgery, and one-shot commands that would be undone by a running server.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/io/Base64.h"
#include "platform/io/Gzip.h"
#include "server/AccountStore.h"
#include "server/LobbyCommands.h"
#include "server/LobbyHarness.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

using LobbyAbuseTest = LobbyTest;

TEST_F(LobbyAbuseTest, GarbageTokensAndWrongPasswordsLockNobodyOut) {
    lobby.config.account_slow_delay = 50ms;
    start();
    auto owner = peer("127.0.1.1");
    json ok = owner->register_user("Victim", "secret1", true);
    ASSERT_EQ(ok.value("t", ""), "auth_ok");
    std::string token = ok.value("token", "");
    owner->ws.close();
    owner->wait_closed();

    // Someone elsewhere sends garbage tokens and wrong passwords for the account.
    auto attacker = peer("127.0.2.1");
    for (int i = 0; i < 5; ++i) {
        attacker->send({{"t", "login_token"}, {"user", "Victim"}, {"token", "garbage" + std::to_string(i)}});
        EXPECT_EQ(attacker->wait_for("auth_error").value("token_rejected", false), true);
    }
    auto guesser = peer("127.0.2.2");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(guesser->login("Victim", "guess" + std::to_string(i)).value("t", ""), "auth_error");
    EXPECT_EQ(guesser->login("Victim", "secret1").value("reason", ""), "Too many attempts. Wait a minute.");

    // The owner's saved login and password still work, from anywhere; the
    // token even from the attacker's own limited address.
    auto by_token = peer("127.0.2.1");
    by_token->send({{"t", "login_token"}, {"user", "Victim"}, {"token", token}});
    EXPECT_EQ(by_token->wait_for("auth_ok|auth_error").value("t", ""), "auth_ok");
    EXPECT_EQ(peer("127.0.1.1")->login("Victim", "secret1").value("t", ""), "auth_ok");
}

TEST_F(LobbyAbuseTest, RacingGuessesCountBeforeTheyHash) {
    // Slow hashes, so every guess is in flight before the first is judged.
    json vault = LobbyHarness::password_fields("secret1", 300000);
    vault["name"] = "Vault";
    lobby.write_account(vault);
    start();
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 15; ++i) peers.push_back(peer("127.0.3.1"));
    for (auto& p : peers) p->send({{"t", "login"}, {"user", "Vault"}, {"pass", "wrong-guess"}});
    int wrong = 0, refused = 0;
    for (auto& p : peers) {
        std::string reason = p->wait_for("auth_ok|auth_error", 20s).value("reason", "");
        if (reason == "Wrong account name or password.") ++wrong;
        if (reason == "Too many attempts. Wait a minute.") ++refused;
    }
    EXPECT_EQ(wrong, 5);
    EXPECT_EQ(refused, 10);
}

TEST_F(LobbyAbuseTest, RegistrationsPerAddressPerDay) {
    lobby.config.registrations_per_address_day = 3;
    start();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peer("127.0.4.1")->register_user("Sock" + std::to_string(i)).value("t", ""), "auth_ok");
    EXPECT_EQ(peer("127.0.4.1")->register_user("Sock3").value("reason", ""),
              "Too many new accounts from this address today. Try again tomorrow.");
    EXPECT_FALSE(fs::exists(lobby.data_dir() / "accounts" / "sock3.json"));
    EXPECT_EQ(peer("127.0.4.2")->register_user("Sock3").value("t", ""), "auth_ok");
}

TEST_F(LobbyAbuseTest, RoleLikeNamesAreReserved) {
    start();
    struct Case {
        const char* name;
        bool reserved;
    };
    const Case cases[] = {{"Admin", true},       {"ADMIN", true},    {"server", true},  {"Moderator", true},
                          {"Mod erator", true},  {"Sys_tem", true},  {"Developer", true}, {"Admiral", false},
                          {"Server Fan", false}, {"Modest", false}};
    auto p = peer();
    for (const auto& c : cases) {
        json answer = p->register_user(c.name);
        if (c.reserved) {
            EXPECT_EQ(answer.value("reason", ""), "That name is reserved.") << c.name;
        } else {
            EXPECT_EQ(answer.value("t", ""), "auth_ok") << c.name;
            p->send({{"t", "logout"}});
        }
    }
}

TEST_F(LobbyAbuseTest, RepeatedFriendRequestsAndFullRequestLists) {
    lobby.config.friend_requests_out_max = 2;
    lobby.config.friend_requests_in_max = 2;
    start();
    auto asker = player("Asker", "127.0.5.1");
    auto target = player("Target", "127.0.5.2");
    for (int i = 0; i < 5; ++i) {
        asker->send({{"t", "friend_request"}, {"user", "Target"}});
        EXPECT_EQ(asker->wait_for("notice").value("text", ""), "Friend request sent to Target.");
    }
    auto told = of_type(target->settle(), "notice");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]["text"], "Asker wants to be your friend.");

    player("Second", "127.0.5.3");
    player("Third", "127.0.5.4");
    asker->send({{"t", "friend_request"}, {"user", "Second"}});
    asker->settle();
    asker->send({{"t", "friend_request"}, {"user", "Third"}});
    EXPECT_EQ(asker->wait_for("error").value("reason", ""), "You have too many open friend requests.");

    auto fan = player("Fan", "127.0.5.5");
    auto other_fan = player("Other Fan", "127.0.5.6");
    fan->send({{"t", "friend_request"}, {"user", "Target"}});
    fan->settle();
    other_fan->send({{"t", "friend_request"}, {"user", "Target"}});
    EXPECT_EQ(other_fan->wait_for("error").value("reason", ""), "Target has too many open friend requests.");
    EXPECT_EQ(lobby.account_file("target")["incoming"].size(), 2u);
}

TEST_F(LobbyAbuseTest, AnOutfitBurstIsWrittenOnceAndWhatWasShownSurvivesAKill) {
    lobby.config.action_burst = 1000;  // the burst is about saves here, not the request rate
    start();
    auto dresser = player("Dresser", "127.0.6.1");
    auto onlooker = player("Onlooker", "127.0.6.2");
    uint64_t writes_before = lobby.server().store().writes();
    auto outfit = [](int robe) { return json{{"original", {{"robe", robe}}}}; };
    for (int robe = 0; robe < 40; ++robe) dresser->send({{"t", "set_outfit"}, {"outfit", outfit(robe)}});
    // Shown once the last of the burst is on disk.
    json shown = onlooker->wait_presence("Dresser");
    while (!shown.is_discarded() && shown["outfit"]["original"]["robe"] != 39) shown = onlooker->wait_presence("Dresser");
    ASSERT_FALSE(shown.is_discarded());
    EXPECT_EQ(lobby.account_file("dresser")["outfit"]["original"]["robe"], 39);
    EXPECT_LE(lobby.server().store().writes() - writes_before, 3u);
    EXPECT_LE(of_type(onlooker->settle(), "online_delta").size(), 2u);

    // Another burst, and the process dies without a word in the middle of it:
    // every outfit anyone was shown is on disk.
    for (int robe = 100; robe < 120; ++robe) dresser->send({{"t", "set_outfit"}, {"outfit", outfit(robe)}});
    json acked = dresser->wait_presence("Dresser");
    int64_t last_shown = acked.is_discarded() ? 39 : acked["outfit"]["original"]["robe"].get<int64_t>();
    for (int robe = 120; robe < 140; ++robe) dresser->send({{"t", "set_outfit"}, {"outfit", outfit(robe)}});
    for (const json& msg : dresser->settle()) {
        if (msg.value("t", "") != "online_delta") continue;
        for (const json& entry : msg["set"]) {
            if (entry.value("name", "") == "Dresser") last_shown = entry["outfit"]["original"]["robe"];
        }
    }
    lobby.stop();  // the loop ends here; nothing is flushed on the way out
    EXPECT_GE(lobby.account_file("dresser")["outfit"]["original"]["robe"].get<int64_t>(), last_shown);
}

TEST_F(LobbyAbuseTest, RetiringKeepsTheOffersAndRunsAreCappedPerDay) {
    lobby.config.arena_runs_per_day = 4;
    start();
    auto a = player("Drafter");
    a->send({{"t", "arena_draft"}});
    json first = a->wait_for("arena_run")["run"];
    ASSERT_EQ(first["offers"].size(), 3u);
    // Retired unfinished and drafted again: the same offers, three times.
    for (int i = 0; i < 3; ++i) {
        a->send({{"t", "arena_retire"}});
        EXPECT_EQ(a->wait_for("arena_run")["run"], json::object());
        a->send({{"t", "arena_draft"}});
        json again = a->wait_for("arena_run")["run"];
        EXPECT_EQ(again["offers"], first["offers"]) << i;
        EXPECT_EQ(again["kind"], first["kind"]) << i;
        EXPECT_EQ(again["book"], json::array({4})) << i;
    }
    a->send({{"t", "arena_retire"}});
    a->wait_for("arena_run");
    a->send({{"t", "arena_draft"}});
    EXPECT_EQ(a->wait_for("error").value("reason", ""), "You have started 4 arena runs today. Try again tomorrow.");
    EXPECT_EQ(a->wait_for("arena_run")["run"], json::object());
}

TEST_F(LobbyAbuseTest, LogReportHeaderFieldsLoseControlCharacters) {
    start();
    auto a = player("Reporter");
    a->send({{"t", "log_report"},
             {"data", Base64::encode(Gzip::compress("the log\n"))},
             {"build", "b1\nfrom Admin (10.0.0.1), build x"},
             {"platform", "Linux\r\nnote: forged"},
             {"note", "fine\n\nnote: forged too"}});
    EXPECT_EQ(a->wait_for("notice")["text"], "Log sent - thank you.");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(lobby.data_dir() / "reports")) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::istringstream lines(read_text(files[0]));
    std::string from, note, blank, log;
    std::getline(lines, from);
    std::getline(lines, note);
    std::getline(lines, blank);
    std::getline(lines, log);
    EXPECT_EQ(from.rfind("from Reporter (127.0.0.1), build b1from Admin (10.0.0.1), build x, Linuxnote: forged, at ", 0),
              0u)
        << from;
    EXPECT_EQ(note, "note: finenote: forged too");
    EXPECT_EQ(blank, "");
    EXPECT_EQ(log, "the log");
}

TEST_F(LobbyAbuseTest, OneShotCommandsWaitForTheRunningServer) {
    lobby.write_account(LobbyHarness::account("Rogue", {{"role", "admin"}}));
    start();
    auto rogue = peer();
    ASSERT_EQ(rogue->login("Rogue").value("role", ""), "admin");
    std::istringstream no_input;
    // While the server runs, the commands refuse and change nothing ...
    EXPECT_EQ(LobbyCommands::set_role(lobby.config, "Rogue", "none"), 1);
    EXPECT_EQ(LobbyCommands::reset_password(lobby.config, "Rogue", "another1", no_input), 1);
    EXPECT_EQ(lobby.account_file("rogue")["role"], "admin");
    // ... and a second server on the same folder does not start.
    LobbyServer second(lobby.config);
    EXPECT_FALSE(second.start());
    // A save by the running server keeps the role it has.
    rogue->send({{"t", "set_outfit"}, {"outfit", {{"original", {{"hat", 2}}}}}});
    ASSERT_FALSE(rogue->wait_presence("Rogue").is_discarded());
    EXPECT_EQ(lobby.account_file("rogue")["role"], "admin");

    // Stopped, the demotion goes through and holds after a restart.
    rogue.reset();
    lobby.stop();
    EXPECT_EQ(LobbyCommands::set_role(lobby.config, "Rogue", "none"), 0);
    start();
    json ok = peer()->login("Rogue");
    ASSERT_EQ(ok.value("t", ""), "auth_ok");
    EXPECT_EQ(ok.value("role", "?"), "");
    EXPECT_EQ(ok["outfit"]["original"]["hat"], 2);
}

}  // namespace
}  // namespace qel::test
