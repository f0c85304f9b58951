#include <sys/stat.h>

#include <gtest/gtest.h>

#include "net/LockstepRig.h"
#include "net/RelayPeer.h"
#include "online/OnlineRig.h"

namespace qel {

using nlohmann::json;
using test::OnlineTest;

class LobbyClientTest : public OnlineTest {};

TEST_F(LobbyClientTest, RegisterRememberThenAFreshStartLogsInByToken) {
    start();
    auto first = client("ann");
    std::vector<std::string> outfits;
    ASSERT_TRUE(first->register_account("Annie", "secret1", true));
    ASSERT_TRUE(pump({first.get()}, [&] { return first->is_logged_in(); }));
    EXPECT_EQ(first->user, "Annie");
    EXPECT_TRUE(first->relay_supported());
    auto file = folder_of("ann") / SessionStore::FILE_NAME;
    ASSERT_TRUE(std::filesystem::exists(file));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The sealed file holds neither the name nor the token in clear.
    std::string bytes = test::read_text(file);
    EXPECT_EQ(bytes.find("Annie"), std::string::npos);
    first->disconnect();
    first.reset();

    auto again = client("ann");
    ASSERT_TRUE(again->login_saved());
    ASSERT_TRUE(pump({again.get()}, [&] { return again->is_logged_in(); }));
    EXPECT_EQ(again->user, "Annie");

    // A login without "remember" forgets the remembered session.
    again->disconnect();
    auto third = client("ann");
    third->login("Annie", "secret1", false);
    ASSERT_TRUE(pump({third.get()}, [&] { return third->is_logged_in(); }));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LobbyClientTest, ARejectedTokenForgetsTheSession) {
    start();
    auto c = client("bob");
    ASSERT_TRUE(SessionStore(folder_of("bob") / SessionStore::FILE_NAME, "device-a").save({"Bobby", "not-a-token"}));
    std::string refused;
    c->auth_failed.connect([&](const std::string& why) { refused = why; });
    ASSERT_TRUE(c->login_saved());
    ASSERT_TRUE(pump({c.get()}, [&] { return !refused.empty(); }));
    EXPECT_FALSE(c->is_logged_in());
    EXPECT_FALSE(c->remembers_session());
}

TEST_F(LobbyClientTest, ReconnectsAndLogsInAgainAcrossAServerRestart) {
    start();
    auto c = logged_in("Carla", true);
    ASSERT_TRUE(c);
    int logins = 0;
    c->logged_in.connect([&] { ++logins; });
    lobby.config.port = lobby.port();
    lobby.stop();
    ASSERT_TRUE(pump({c.get()}, [&] { return !c->is_online(); }));
    EXPECT_TRUE(c->reconnecting());
    EXPECT_TRUE(c->user.empty());
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(pump(
        {c.get()}, [&] { return c->is_logged_in(); }, std::chrono::seconds(20)));
    EXPECT_FALSE(c->reconnecting());
    EXPECT_EQ(c->user, "Carla");
    EXPECT_EQ(logins, 1);
}

TEST_F(LobbyClientTest, LoggingInSomewhereElseStopsReconnection) {
    start();
    auto home = logged_in("Dora", true);
    ASSERT_TRUE(home);
    auto work = client("dora-work");
    work->login("Dora", "secret1", false);
    ASSERT_TRUE(pump({home.get(), work.get()}, [&] { return work->is_logged_in() && !home->is_online(); }));
    EXPECT_NE(home->last_error.find("somewhere else"), std::string::npos);
    // Many back-off periods later it still has not come back.
    for (int i = 0; i < 100; ++i) {
        home->poll();
        clock.step(std::chrono::seconds(30));
    }
    EXPECT_FALSE(home->is_online());
    EXPECT_FALSE(home->reconnecting());
    EXPECT_TRUE(work->is_logged_in());
}

TEST_F(LobbyClientTest, WhispersAndReplies) {
    start();
    auto ann = logged_in("Annie");
    auto bob = logged_in("Bobby");
    ASSERT_TRUE(ann && bob);
    std::vector<std::string> bob_notices;
    bob->notice.connect([&](const std::string& t) { bob_notices.push_back(t); });
    bob->send_chat("/r anyone?");
    bob->send_chat("/w Annie");
    ASSERT_EQ(bob_notices.size(), 2u);
    EXPECT_EQ(bob_notices[0], "Nobody has whispered to you yet.");
    EXPECT_EQ(bob_notices[1], "Whisper with  /w name message");

    ann->send_chat("/tell Bobby psst <b>hi</b>");
    ASSERT_TRUE(
        pump({ann.get(), bob.get()}, [&] { return !bob->chat.empty() && bob->chat.back()["whisper"] == true; }));
    EXPECT_EQ(bob->chat.back()["from"], "Annie");
    EXPECT_EQ(bob->chat.back()["text"], "psst <b>hi</b>");
    EXPECT_EQ(bob->reply_to, "Annie");
    // Our own whisper coming back does not make ourselves the reply target.
    EXPECT_TRUE(ann->reply_to.empty());

    bob->send_chat("/r back at you");
    ASSERT_TRUE(
        pump({ann.get(), bob.get()}, [&] { return !ann->chat.empty() && ann->chat.back()["from"] == "Bobby"; }));
    EXPECT_EQ(ann->chat.back()["text"], "back at you");
    EXPECT_EQ(ann->chat.back()["to"], "Annie");
}

TEST_F(LobbyClientTest, AFriendRequestAcceptedShowsOnBothSides) {
    start();
    auto ann = logged_in("Annie");
    auto bob = logged_in("Bobby");
    ASSERT_TRUE(ann && bob);
    ann->friend_request("  Bobby ");
    auto has = [](const json& list, const std::string& name) {
        for (const json& e : list) {
            if ((e.is_string() && e == name) || (e.is_object() && e.value("name", "") == name)) return true;
        }
        return false;
    };
    ASSERT_TRUE(
        pump({ann.get(), bob.get()}, [&] { return has(bob->friends.value("incoming", json::array()), "Annie"); }));
    bob->friend_respond("Annie", true);
    ASSERT_TRUE(pump({ann.get(), bob.get()}, [&] {
        return has(ann->friends.value("friends", json::array()), "Bobby") &&
               has(bob->friends.value("friends", json::array()), "Annie");
    }));
    ann->friend_remove("Bobby");
    ASSERT_TRUE(
        pump({ann.get(), bob.get()}, [&] { return !has(ann->friends.value("friends", json::array()), "Bobby"); }));
}

TEST_F(LobbyClientTest, PresenceFollowsLoginsAndLeaves) {
    start();
    auto ann = logged_in("Annie");
    ASSERT_TRUE(ann);
    auto names = [&] {
        std::vector<std::string> out;
        for (const json& e : ann->online) out.push_back(e["name"]);
        return out;
    };
    auto bob = logged_in("bobby");
    auto cat = logged_in("Cat");
    ASSERT_TRUE(bob && cat);
    ASSERT_TRUE(pump({ann.get(), bob.get(), cat.get()}, [&] { return names().size() == 3; }));
    EXPECT_EQ(names(), (std::vector<std::string>{"Annie", "bobby", "Cat"}));
    bob->disconnect();
    ASSERT_TRUE(pump({ann.get(), bob.get(), cat.get()}, [&] { return names().size() == 2; }));
    EXPECT_EQ(names(), (std::vector<std::string>{"Annie", "Cat"}));
}

TEST_F(LobbyClientTest, WorksOverTlsWithThePinnedCertificate) {
    lobby.use_tls();
    start();
    pinned_cert = lobby.cert_pem();
    auto c = client("tls");
    c->register_account("Tessa", "secret1", false);
    ASSERT_TRUE(pump({c.get()}, [&] { return c->is_logged_in(); }));
    EXPECT_EQ(c->welcome.value("secure", false), true);
    // A different pin is refused.
    LobbyEndpoint other = c->endpoint();
    other.pinned_cert_pem = "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n";
    auto bad = std::make_unique<LobbyClient>();
    bad->set_endpoint(other);
    bad->now = [this] { return clock.t; };
    std::string refused;
    bad->auth_failed.connect([&](const std::string& why) { refused = why; });
    bad->login("Tessa", "secret1", false);
    ASSERT_TRUE(pump({bad.get()}, [&] { return !refused.empty(); }));
    EXPECT_FALSE(bad->is_online());
}

TEST_F(LobbyClientTest, TwoClientsPlayAMatchThroughTheRelay) {
    start();
    auto ann = logged_in("Annie");
    auto bob = logged_in("Bobby");
    ASSERT_TRUE(ann && bob);
    auto host_peer = std::make_unique<RelayPeer>(*ann);
    auto guest_peer = std::make_unique<RelayPeer>(*bob);
    // The peers announce themselves to their links.
    ASSERT_EQ(ann->relay_peer, host_peer.get());
    ASSERT_EQ(bob->relay_peer, guest_peer.get());
    RelayPeer* host = host_peer.get();
    RelayPeer* guest = guest_peer.get();
    host->open_as_host();
    ASSERT_TRUE(pump({ann.get()}, [&] { return host->is_open(); }));
    guest->join_room(host->room);
    ASSERT_TRUE(pump({ann.get(), bob.get()}, [&] { return guest->is_open(); }));
    std::vector<std::unique_ptr<PacketPeer>> peers;
    peers.push_back(std::move(host_peer));
    peers.push_back(std::move(guest_peer));
    test::LockstepRig net(std::move(peers));
    net.links[0]->relayed = true;
    net.links[1]->relayed = true;
    ASSERT_TRUE(test::eventually([&] {
        net.pump();
        return net.rosters_whole();
    }));
    EXPECT_EQ(net.links[0]->connected_players[2]["name"], "Bobby");
    net.make_matches(json{{"players", 2}, {"sim_seed", 77}, {"turn_time", 2.0}, {"round_limit", 2}});
    ASSERT_TRUE(test::eventually(
        [&] {
            net.frame();
            return net.game(0).state().game_over && net.game(1).state().game_over;
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(net.game(0).state().game_winner, net.game(1).state().game_winner);
    EXPECT_EQ(net.game(0).play_log().turn_hashes(), net.game(1).play_log().turn_hashes());
    EXPECT_FALSE(net.game(0).play_log().desynced() || net.game(1).play_log().desynced());
}

TEST_F(LobbyClientTest, TheGameConnectionHostsAndJoinsOverTheLobbyClient) {
    start();
    auto ann = logged_in("Annie");
    auto bob = logged_in("Bobby");
    ASSERT_TRUE(ann && bob);
    MultiplayerManager host, guest;
    host.local_player_name = "Annie";
    guest.local_player_name = "Bobby";
    ASSERT_EQ(host.host_game(MultiplayerManager::DIRECT_PORT, ann.get()), MultiplayerManager::OK);
    ASSERT_TRUE(pump({ann.get()}, [&] {
        host.poll();
        return dynamic_cast<RelayPeer*>(host.peer())->room > 0;
    }));
    const int64_t room = dynamic_cast<RelayPeer*>(host.peer())->room;
    ASSERT_EQ(guest.join_game("", 0, room, bob.get()), MultiplayerManager::OK);
    ASSERT_TRUE(pump({ann.get(), bob.get()}, [&] {
        host.poll();
        guest.poll();
        return host.connected_players.size() == 2 && guest.connected_players.size() == 2;
    }));
    EXPECT_EQ(host.connected_players[2]["name"], "Bobby");
    guest.disconnect_game();
    EXPECT_EQ(bob->relay_peer, nullptr);
}

TEST_F(LobbyClientTest, AFirstAddressThatNeverAnswersFallsBackOnce) {
    start();
    auto c = std::make_unique<LobbyClient>();
    LobbyEndpoint endpoint;
    endpoint.url = "ws://127.0.0.1:1/";
    endpoint.fallback_url = lobby.url();
    c->set_endpoint(endpoint);
    c->now = [this] { return clock.t; };
    c->connect();
    ASSERT_TRUE(pump({c.get()}, [&] { return c->is_online(); }));
    EXPECT_EQ(c->url, lobby.url());
}

}  // namespace qel
