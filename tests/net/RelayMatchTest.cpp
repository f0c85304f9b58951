/*
 * Runs games over the lobby's relay: each logged-in lobby connection is wrapped as a link and a
 * RelayPeer sits on top of it. Sending goes straight out on the WebSocket, while incoming traffic
 * waits in the inbox until the link is pumped and sorted to its peer. So the peer has to be
 * attached before the first pump, and the host has to be open before its room number can be given
 * to the guest. One test builds the peers by hand and plays a match to its end; the other lets
 * MultiplayerManager create them.
 */
#include <gtest/gtest.h>

#include "net/LockstepRig.h"
#include "net/RelayPeer.h"
#include "server/LobbyHarness.h"

namespace qel {

using nlohmann::json;

namespace {

// A thin link over a logged-in lobby connection: room messages and frames go
// to the relay peer, everything else is left aside.
struct WsLink : RelayLink {
    test::Peer& lobby;
    // Not owned. While it is null, a pump throws away whatever has arrived.
    RelayPeer* peer = nullptr;
    explicit WsLink(test::Peer& p) : lobby(p) {}
    bool link_open() const override { return lobby.ws.is_open(); }
    void send_message(const json& m) override { lobby.send(m); }
    void send_frame(std::string_view f) override { lobby.ws.send_binary(f); }
    void pump() override {
        lobby.ws.poll();
        auto& in = lobby.ws.inbox();
        while (!in.empty()) {
            // Taken out of the inbox before it is looked at, so the loop still ends when a message
            // is skipped with `continue`.
            WsClient::Message m = std::move(in.front());
            in.pop_front();
            if (!peer) continue;
            if (m.binary) {
                peer->on_frame(m.data);
                continue;
            }
            // With exceptions turned off, malformed text becomes a discarded value, which fails
            // is_object(). The string check has to come before get<std::string>(), which throws on
            // another type. rfind from position 0 is a prefix test: "relay_ok" passes, "x_relay_"
            // does not.
            json j = json::parse(m.data, nullptr, false);
            if (j.is_object() && j.contains("t") && j["t"].is_string() &&
                j["t"].get<std::string>().rfind("relay_", 0) == 0)
                peer->on_message(j);
        }
    }
};

}  // namespace

class RelayMatch : public test::LobbyTest {};

TEST_F(RelayMatch, TwoPeersFinishAMatchThroughTheLobbysRelay) {
    start();
    auto ann = player("Annie");
    auto bo = player("Bobby");
    ASSERT_TRUE(ann && bo);
    WsLink ann_link(*ann), bo_link(*bo);
    auto host_peer = std::make_unique<RelayPeer>(ann_link);
    auto guest_peer = std::make_unique<RelayPeer>(bo_link);
    ann_link.peer = host_peer.get();
    bo_link.peer = guest_peer.get();
    // Kept as a raw pointer because the unique_ptr is moved into the rig further down and is null
    // from then on.
    RelayPeer* host = host_peer.get();
    host->open_as_host();
    ASSERT_TRUE(test::eventually([&]() {
        ann_link.pump();
        return host->is_open();
    }));
    guest_peer->join_room(host->room);
    RelayPeer* guest = guest_peer.get();
    ASSERT_TRUE(test::eventually([&]() {
        bo_link.pump();
        return guest->is_open();
    }));
    std::vector<std::unique_ptr<PacketPeer>> peers;
    peers.push_back(std::move(host_peer));
    peers.push_back(std::move(guest_peer));
    test::LockstepRig net(std::move(peers));
    // Set by hand because these links were made from ready peers; in the next test host_game sets
    // the flag itself.
    net.links[0]->relayed = true;
    net.links[1]->relayed = true;
    ASSERT_TRUE(test::eventually([&]() {
        net.pump();
        return net.rosters_whole();
    }));
    // The host names each seat by the account the lobby vouched for.
    EXPECT_EQ(net.links[0]->connected_players[2]["name"], "Bobby");
    EXPECT_EQ(net.links[0]->accounts["2"]["user"], "Bobby");
    // Three rounds keep the match short enough to reach game_over within the 60 seconds allowed
    // below.
    net.make_matches(json{{"players", 2}, {"sim_seed", 515}, {"turn_time", 2.0}, {"round_limit", 3}});
    ASSERT_TRUE(test::eventually(
        [&]() {
            net.frame();
            return net.game(0).state().game_over && net.game(1).state().game_over;
        },
        std::chrono::seconds(60)));
    Game& a = net.game(0);
    Game& b = net.game(1);
    EXPECT_EQ(a.state().game_winner, b.state().game_winner);
    EXPECT_FALSE(a.play_log().desynced());
    EXPECT_FALSE(b.play_log().desynced());
    EXPECT_EQ(a.play_log().turn_hashes(), b.play_log().turn_hashes());
    // The seat keeps the account in lower case, although the roster and `accounts` hold "Bobby".
    EXPECT_EQ(a.seating().account(1), "bobby");
    const size_t n = std::min(a.trace().lines().size(), b.trace().lines().size());
    // Without this bound an empty trace would pass, as the loop below would compare nothing. The
    // shorter length is used because one machine may have written a few lines more.
    EXPECT_GT(n, 500u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(a.trace().lines()[i], b.trace().lines()[i]) << i;
}

}  // namespace qel

namespace qel {

TEST_F(RelayMatch, HostingAndJoiningGoThroughTheRelayWhenTheLobbyOffersIt) {
    start();
    auto ann = player("Annie");
    auto bo = player("Bobby");
    ASSERT_TRUE(ann && bo);
    WsLink ann_link(*ann), bo_link(*bo);
    MultiplayerManager host, guest;
    host.local_player_name = "Annie";
    ASSERT_EQ(host.host_game(0, &ann_link), MultiplayerManager::OK);
    EXPECT_TRUE(host.relayed);
    // The peer exists only after host_game has made it, so it is attached here, before the first
    // poll.
    ann_link.peer = dynamic_cast<RelayPeer*>(host.peer());
    ASSERT_TRUE(test::eventually([&]() {
        // The test does not pump the links itself, so poll() has to bring the relay's messages in.
        host.poll();
        return host.is_server() && host.connected_players.count(1);
    }));
    const int64_t room = dynamic_cast<RelayPeer*>(host.peer())->room;
    ASSERT_EQ(guest.join_game("", 0, room, &bo_link), MultiplayerManager::OK);
    bo_link.peer = dynamic_cast<RelayPeer*>(guest.peer());
    ASSERT_TRUE(test::eventually([&]() {
        host.poll();
        guest.poll();
        return guest.connected_players.size() == 2;
    }));
    EXPECT_EQ(guest.my_peer(), 2);
    EXPECT_EQ(host.connected_players[2]["name"], "Bobby");
    // Without a lobby the game is direct: a dedicated host on a free port.
    MultiplayerManager direct;
    EXPECT_EQ(direct.host_dedicated(0, nullptr), MultiplayerManager::OK);
    EXPECT_TRUE(direct.dedicated);
    EXPECT_FALSE(direct.relayed);
    EXPECT_TRUE(direct.connected_players.empty()) << "no seat for a dedicated host";
}

}  // namespace qel
