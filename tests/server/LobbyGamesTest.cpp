// The games directory, private games and relay rooms against a running
// server.

#include <gtest/gtest.h>

#include "server/LobbyHarness.h"

namespace qel::test {
namespace {

// A peer's messages reach the server on their own connection, so a test that
// looks at another peer first settles the one that acted.
class LobbyGamesTest : public LobbyTest {
protected:
    // The games list that a peer got last, after whatever it was sent settles.
    static json last_games(Peer& p) {
        // A null value comes back when no list arrived; its size() is 0, so a check for one game
        // fails rather than reading a stale list. The last list is taken because several may have
        // come since this peer was last settled. settle() also empties what the peer had kept, so
        // no later wait_for() finds these messages.
        auto lists = of_type(p.settle(), "games");
        return lists.empty() ? json() : lists.back()["games"];
    }
    // empty() is true both for a null value and for an empty list, so -1 covers "no list came" and
    // "no games". The first entry is taken, so call it only where a single game is listed.
    static int64_t listing_number(Peer& p) {
        json games = last_games(p);
        return games.empty() ? -1 : games[0]["id"].get<int64_t>();
    }
    // Cuts off the four bytes of peer id that frame_peer() reads. A frame shorter than that makes
    // substr() throw.
    static std::string frame_body(const std::string& frame) { return frame.substr(4); }
};

TEST_F(LobbyGamesTest, HostingUpdatingAndClosing) {
    start();
    auto host = player("Alice");
    auto other = player("Bob");
    // These values break the limits on purpose, and the checks below pin what each becomes: a
    // blank title falls back to the host's name, 0 players to 1, a maximum of 9 to 8, port 80 to
    // 1024, and a map name of 50 characters is cut to 40.
    host->send({{"t", "host_game"}, {"title", "   "}, {"players", 0}, {"max", 9}, {"port", 80}, {"private", true},
                {"password", ""}, {"map", std::string(50, 'm')}});
    host->settle();
    json games = last_games(*other);
    ASSERT_EQ(games.size(), 1u);
    // A copy, because games is assigned again below while the first listing's id is still needed
    // for the comparison with its replacement.
    const json g = games[0];
    EXPECT_EQ(g["title"], "Alice's game");
    EXPECT_EQ(g["host"], "Alice");
    EXPECT_EQ(g["players"], 1);
    EXPECT_EQ(g["max"], 8);
    EXPECT_EQ(g["port"], 1024);
    EXPECT_EQ(g["private"], false);  // no password: public
    EXPECT_EQ(g["ip"], "127.0.0.1");
    EXPECT_EQ(g["status"], "open");
    EXPECT_EQ(g["spectate"], true);
    EXPECT_EQ(g["map"].get<std::string>().size(), 40u);
    EXPECT_EQ(g["build"], "test");

    // Both numbers change in one message, and the players are held to the new maximum: 7 becomes
    // 3, though it would have fitted under the old limit of 8. The title loses its outer spaces,
    // and an empty map leaves the earlier one in place.
    host->send({{"t", "update_game"}, {"max", 3}, {"players", 7}, {"status", "playing"}, {"title", " Duel "},
                {"map", ""}});
    host->settle();
    games = last_games(*other);
    EXPECT_EQ(games[0]["max"], 3);
    EXPECT_EQ(games[0]["players"], 3);
    EXPECT_EQ(games[0]["status"], "playing");
    EXPECT_EQ(games[0]["title"], "Duel");
    EXPECT_EQ(games[0]["map"].get<std::string>().size(), 40u);
    // A status the server does not take leaves the old one standing, so the game still shows as
    // "playing".
    host->send({{"t", "update_game"}, {"status", "finished"}});
    host->settle();
    EXPECT_EQ(last_games(*other)[0]["status"], "playing");

    // Hosting again replaces the listing; the host's presence shows it.
    host->send({{"t", "host_game"}, {"title", "Second"}});
    host->settle();
    games = last_games(*other);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]["title"], "Second");
    // The replacement gets a higher id of its own, so an id read before it no longer names the
    // host's game.
    EXPECT_GT(games[0]["id"], g["id"]);
    other->send({{"t", "profile"}, {"user", "Alice"}});
    EXPECT_EQ(other->wait_for("profile")["profile"]["status"], "hosting");

    // Closing, and a host that leaves, take the listing away.
    host->send({{"t", "close_game"}});
    host->settle();
    EXPECT_TRUE(last_games(*other).empty());
    host->send({{"t", "host_game"}, {"title", "Third"}});
    host->settle();
    EXPECT_EQ(last_games(*other).size(), 1u);
    host->ws.close();
    host->wait_closed();
    // The host's connection is gone and cannot be settled, so the other peer waits for the news
    // instead. Lists that still hold the game are skipped until an empty one comes; a wait that
    // runs out gives a discarded value, which ends the loop and fails the check.
    json after = other->wait_for("games");
    while (!after.is_discarded() && !after["games"].empty()) after = other->wait_for("games");
    EXPECT_FALSE(after.is_discarded());
}

TEST_F(LobbyGamesTest, PrivateGamesByPassword) {
    start();
    auto host = player("Alice");
    auto guest = player("Bob");
    host->send({{"t", "host_game"}, {"title", "Secret"}, {"private", true}, {"password", "opensesame"}, {"port", 7000}});
    host->settle();
    json games = last_games(*guest);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]["private"], true);
    // Other players see that the game exists but not where it is: the address and port are blanked
    // in the list and handed out only with game_access.
    EXPECT_EQ(games[0]["ip"], "");
    EXPECT_EQ(games[0]["port"], 0);
    int64_t id = games[0]["id"];

    // Settling first throws away older messages; otherwise an error left over from an earlier try
    // could be taken for the answer to this one. Waiting for either type makes a refusal show at
    // once instead of as a timeout.
    auto join = [&](Peer& p, const std::string& password, bool watch = false) {
        p.settle();
        p.send({{"t", "join_private"}, {"id", id}, {"password", password}, {"watch", watch}});
        return p.wait_for("game_access|error");
    };
    guest->send({{"t", "join_private"}, {"id", 9999}});
    EXPECT_EQ(guest->wait_for("error")["reason"], "That game is no longer there.");
    // The game is still open here. The same call, with no password, succeeds at the end of this
    // test once the status is "playing".
    EXPECT_EQ(join(*guest, "", true).value("reason", ""), "That game is private.");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(join(*guest, "guess").value("reason", ""), "Wrong password.");
    // The password is right this time, but after five wrong guesses the limit is checked before
    // the password is.
    EXPECT_EQ(join(*guest, "opensesame").value("reason", ""), "Too many tries. Wait a minute.");

    // Tries count per address too: a friend elsewhere is not held up.
    auto friendly = player("Carol", "127.0.0.5");
    json access = join(*friendly, "opensesame");
    EXPECT_EQ(access["t"], "game_access");
    EXPECT_EQ(access["ip"], "127.0.0.1");
    EXPECT_EQ(access["port"], 7000);
    EXPECT_EQ(access["watch"], false);

    // Watching needs spectators allowed and the game under way.
    host->send({{"t", "update_game"}, {"status", "playing"}});
    host->settle();
    // Bob gets in to watch although his password tries are used up: watching goes by the state of
    // the game, not by the password.
    EXPECT_EQ(join(*guest, "", true).value("t", ""), "game_access");
}

TEST_F(LobbyGamesTest, AskingTheHost) {
    start();
    auto host = player("Alice");
    auto asker = player("Bob");
    host->send({{"t", "host_game"}, {"title", "Open"}});
    host->settle();
    int64_t open_id = listing_number(*asker);
    // This listing is public, so there is no host's consent to ask for and the request is refused.
    asker->send({{"t", "ask_join"}, {"id", open_id}});
    EXPECT_EQ(asker->wait_for("error")["reason"], "That game is not taking players.");

    host->send({{"t", "host_game"}, {"title", "Closed"}, {"private", true}, {"password", "pw1234"}});
    host->settle();
    // Hosting again replaced the listing, so its number has to be read afresh; open_id no longer
    // names a game.
    int64_t id = listing_number(*asker);
    asker->send({{"t", "ask_join"}, {"id", id}});
    json request = host->wait_for("join_request");
    EXPECT_EQ(request["user"], "Bob");
    EXPECT_EQ(request["game"], id);
    asker->send({{"t", "ask_join"}, {"id", id}});
    EXPECT_EQ(asker->wait_for("error")["reason"], "You have already asked - wait for an answer.");

    // Only the host's answer counts.
    auto stranger = player("Eve");
    // Eve sends the id of the real request, so the only thing wrong with this answer is who it
    // comes from.
    stranger->send({{"t", "join_answer"}, {"from", request["from"]}, {"ok", true}});
    EXPECT_TRUE(of_type(asker->settle(), "game_access").empty());

    host->send({{"t", "join_answer"}, {"from", request["from"]}, {"ok", true}});
    EXPECT_EQ(host->wait_for("join_settled")["from"], request["from"]);
    json access = asker->wait_for("game_access");
    EXPECT_EQ(access["id"], id);
    EXPECT_EQ(access["watch"], false);

    // A refusal.
    auto second = player("Dan");
    second->send({{"t", "ask_join"}, {"id", id}});
    json req2 = host->wait_for("join_request");
    host->send({{"t", "join_answer"}, {"from", req2["from"]}, {"ok", false}});
    // The refusal names the game that was asked for, not the request.
    EXPECT_EQ(second->wait_for("join_denied")["id"], id);

    // Nobody to decide: the host left.
    host->ws.close();
    host->wait_closed();
    asker->settle();
}

TEST_F(LobbyGamesTest, RelayRoutingAndPeerIds) {
    start();
    auto host = player("Host");
    host->send({{"t", "relay_open"}});
    json opened = host->wait_for("relay_ok");
    // The peer that opens a room is number 1 and the joiners count up from there. "who" is keyed
    // by that number as text, while "peers" lists the others already inside, so it is empty here.
    EXPECT_EQ(opened["id"], 1);
    int64_t room = opened["room"];
    EXPECT_EQ(opened["who"]["1"]["user"], "Host");
    EXPECT_TRUE(opened["peers"].empty());

    std::vector<std::unique_ptr<Peer>> peers;
    for (const char* name : {"Two", "Three", "Four"}) {
        peers.push_back(player(name));
        peers.back()->send({{"t", "relay_join"}, {"room", room}});
        // The new peer is already in the vector at this point. For "Two" its size is 1, so the
        // expected id is 1 + 1 = 2 and one other peer, the host, is inside; for "Four" the size is
        // 3, the id 4 and the others three.
        json ok = peers.back()->wait_for("relay_ok|relay_fail");
        ASSERT_EQ(ok["t"], "relay_ok");
        EXPECT_EQ(ok["id"], static_cast<int>(peers.size()) + 1);
        EXPECT_EQ(ok["peers"].size(), peers.size());
        EXPECT_EQ(ok["who"][std::to_string(peers.size() + 1)]["user"], name);
        EXPECT_EQ(ok["who"]["1"]["user"], "Host");
    }
    // wait_for() returns the oldest match, so this is the notice for "Two", though those for
    // "Three" and "Four" may have come as well.
    json joined = host->wait_for("relay_peer");
    EXPECT_EQ(joined["id"], 2);
    EXPECT_EQ(joined["on"], true);
    EXPECT_EQ(joined["who"]["user"], "Two");
    Peer& two = *peers[0];
    Peer& three = *peers[1];
    Peer& four = *peers[2];
    // Settling also drops the join notices the host has not read. If they stayed, the wait for
    // "relay_peer" after "Two" leaves would return one of them instead.
    for (auto& p : peers) p->settle();
    host->settle();

    // To everyone; the receivers see the sender's id in place of the destination.
    three.send_frame(0, "hello all");
    for (Peer* p : {host.get(), &two, &four}) {
        auto frame = p->wait_frame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame_peer(*frame), 3);
        EXPECT_EQ(frame_body(*frame), "hello all");
    }
    // To one peer; to all but one.
    host->send_frame(4, "just four");
    host->send_frame(-2, "not two");
    auto at_four = four.wait_frame();
    ASSERT_TRUE(at_four);
    EXPECT_EQ(frame_body(*at_four), "just four");
    EXPECT_EQ(frame_peer(*at_four), 1);
    EXPECT_EQ(frame_body(*four.wait_frame()), "not two");
    // This is the first frame "Three" takes, which also shows that its own "hello all" did not
    // come back to it and that "just four" passed it by.
    EXPECT_EQ(frame_body(*three.wait_frame()), "not two");
    // Too short (under the 7-byte header) or too long: ignored.
    host->send_frame(0, "ab");
    host->send_frame(0, std::string(20001 - 4, 'x'));
    host->send_frame(0, std::string(20000 - 4, 'y'));
    auto big = two.wait_frame();
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), 20000u);  // the first two never came
    EXPECT_FALSE(two.wait_frame(200ms));
    EXPECT_FALSE(three.wait_frame(50ms) && three.frames.size() > 1);

    // Peer ids are never reused.
    two.send({{"t", "relay_leave"}});
    json left = host->wait_for("relay_peer");
    EXPECT_EQ(left["id"], 2);
    EXPECT_EQ(left["on"], false);
    auto five = player("Five");
    five->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(five->wait_for("relay_ok")["id"], 5);

    // A frame from outside any room goes nowhere.
    two.send_frame(0, "outside");
    EXPECT_FALSE(host->wait_frame(200ms));

    // When peer 1 leaves, the room closes for everyone.
    host->send({{"t", "relay_leave"}});
    // "Two" is not in this list because it left earlier and is owed no notice.
    for (Peer* p : {&three, &four, five.get()}) EXPECT_FALSE(p->wait_for("relay_closed").is_discarded());
    // The room number is dead from here on; joining it again fails rather than opening a new room.
    three.send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(three.wait_for("relay_ok|relay_fail")["t"], "relay_fail");
}

TEST_F(LobbyGamesTest, RoomEntryRules) {
    start();
    auto host = player("Host");
    host->send({{"t", "relay_open"}});
    int64_t room = host->wait_for("relay_ok")["room"];
    // Twelve peers at most.
    std::vector<std::unique_ptr<Peer>> peers;
    // Eleven joiners and the host make twelve. Each comes from its own loopback address, so what
    // the thirteenth runs into is the room's limit and not one kept per address.
    for (int i = 2; i <= 12; ++i) {
        peers.push_back(player("Peer" + std::to_string(i), "127.0.2." + std::to_string(i)));
        peers.back()->send({{"t", "relay_join"}, {"room", room}});
        ASSERT_EQ(peers.back()->wait_for("relay_ok|relay_fail")["t"], "relay_ok") << i;
    }
    auto thirteenth = player("Peer13", "127.0.3.1");
    thirteenth->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(thirteenth->wait_for("relay_ok|relay_fail")["t"], "relay_fail");
    // The room must have space again, or the joins below would be refused for being full and prove
    // nothing about builds or passwords. Each leave is settled before the connection is dropped.
    for (auto& p : peers) {
        p->send({{"t", "relay_leave"}});
        p->settle();
    }
    peers.clear();

    // Another build is told which one the host runs.
    auto other_build = std::make_unique<Peer>();
    other_build->build = "newer";
    WsClientOptions options;
    options.local_address = "127.0.3.2";
    ASSERT_TRUE(other_build->connect(lobby.url(), options));
    other_build->register_user("Newer");
    other_build->send({{"t", "relay_join"}, {"room", room}});
    json fail = other_build->wait_for("relay_ok|relay_fail");
    EXPECT_EQ(fail["t"], "relay_fail");
    EXPECT_EQ(fail["reason"], "version");
    EXPECT_EQ(fail["build"], "test");

    // The room of a private listing takes only those let in.
    auto outsider = player("Outsider", "127.0.3.3");
    // The room was open before this listing existed and the message does not mention it, yet the
    // listing guards it: the same join fails before the password is given and works after.
    host->send({{"t", "host_game"}, {"private", true}, {"password", "letmein"}});
    host->settle();
    outsider->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(outsider->wait_for("relay_ok|relay_fail")["t"], "relay_fail");
    int64_t id = listing_number(*outsider);
    outsider->send({{"t", "join_private"}, {"id", id}, {"password", "letmein"}});
    json access = outsider->wait_for("game_access");
    EXPECT_EQ(access["relay"], room);
    outsider->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(outsider->wait_for("relay_ok|relay_fail")["t"], "relay_ok");

    // A new private listing with another password does not honour the old grant.
    outsider->send({{"t", "relay_leave"}});
    // Settled so that the outsider is out of the room before the listing changes; the join that
    // follows is then a fresh entry and not a repeat from inside.
    outsider->settle();
    host->send({{"t", "host_game"}, {"private", true}, {"password", "changed"}});
    host->settle();
    outsider->send({{"t", "relay_join"}, {"room", room}});
    EXPECT_EQ(outsider->wait_for("relay_ok|relay_fail")["t"], "relay_fail");
}

TEST_F(LobbyGamesTest, SlowReaderOfRelayFramesIsClosedAfterItsFramesInOrder) {
    // The limits have to be set before start(), which builds the server from the config.
    lobby.config.out_max = 1 << 20;
    lobby.config.relay_burst_bytes = 1e9;  // the sender is not the one held back here
    start();
    auto sender = player("Sender");
    sender->send({{"t", "relay_open"}});
    int64_t room = sender->wait_for("relay_ok")["room"];
    auto reader = player("Reader");
    reader->send({{"t", "relay_join"}, {"room", room}});
    ASSERT_EQ(reader->wait_for("relay_ok")["t"], "relay_ok");
    reader->settle();
    // With the reader taking nothing, frames back up through the socket buffers into the server's
    // queue for this peer.
    reader->ws.pause_reading(true);
    // Far more than the kernel buffers and the server's queue hold.
    const int FRAMES = 500;
    for (int i = 0; i < FRAMES; ++i) {
        std::string body = std::to_string(i);
        // The index stays at the front and dots fill the rest. With the four-byte id a frame has
        // 19004 bytes, under the limit of 20000, and 500 of them make about 9.5 MB.
        body.resize(19000, '.');
        sender->send_frame(0, body);
        // Waits at every fiftieth frame until the server has worked through what was sent, so the
        // backlog builds up on the reader's side and not the sender's.
        if (i % 50 == 0) sender->settle();
    }
    sender->settle();
    reader->ws.pause_reading(false);
    int expected = 0;
    bool in_order = true;
    while (auto frame = reader->wait_frame(3s)) {
        // stoi() stops at the first dot, so "17..." gives 17. A missing frame shows up here as
        // well as a swapped one, since the count goes up by one each time.
        if (std::stoi(frame->substr(4)) != expected) in_order = false;
        ++expected;
    }
    EXPECT_TRUE(in_order);
    EXPECT_GT(expected, 0);
    // Receiving all 500 would mean the queue never overflowed and the cut-off was not tested.
    EXPECT_LT(expected, FRAMES);
    EXPECT_TRUE(reader->wait_closed());
    // 1008 is the WebSocket close code for a policy violation. That it arrives shows the server
    // sent a proper close after the queued frames instead of just dropping the connection.
    EXPECT_EQ(reader->ws.close_code(), 1008);
    EXPECT_EQ(reader->ws.close_reason(), "Too far behind.");
}

}  // namespace
}  // namespace qel::test
