// Chat, whispers, presence, friends, profiles, news and outfits against a
// running server.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "server/LobbyHarness.h"
#include "server/LobbySocial.h"
#include "server/LobbyText.h"

namespace qel::test {
namespace {

// Drives a running server through several client connections and checks the JSON messages each one
// receives, and in places the account files on disk. Most tests write any prepared accounts first,
// call start(), connect players, send a request, then read the answers with wait_for() for one
// message or settle() for a whole batch. Draining a connection with settle() before a step
// matters, because a leftover message of the same type would be taken for the new answer. Names
// sent in requests may differ in case from the stored ones. The outfit cleaning table calls its
// function directly and needs no server.
class LobbySocialTest : public LobbyTest {
protected:
    // The next chat line that is not a server line.
    static json next_line(Peer& p) {
        // The discarded check must come first: a wait that yields no message gives a discarded
        // value, and value() throws on anything but an object. The caller then gets the discarded
        // value back.
        json line = p.wait_for("chat");
        while (!line.is_discarded() && line.value("system", false)) line = p.wait_for("chat");
        return line;
    }
    // Filters a batch already collected, keeping arrival order. A chat line without a "system"
    // field counts as a player's. Unlike next_line, it does not wait, so it also suits checks that
    // nothing arrived.
    static std::vector<json> player_lines(const std::vector<json>& messages) {
        std::vector<json> out;
        for (const auto& m : of_type(messages, "chat")) {
            if (!m.value("system", false)) out.push_back(m);
        }
        return out;
    }
};

TEST_F(LobbySocialTest, ChatIsCleanedAndRateLimited) {
    start();
    auto a = player("Alice");
    auto b = player("Bob");
    a->settle();

    // Blanks and control characters only: nothing is shown and nothing counted.
    a->send({{"t", "chat"}, {"text", " \t\x01\x02 "}});
    EXPECT_TRUE(player_lines(b->settle()).empty());

    // The hex escape ends at "l", which is no hex digit, so the control character sits inside the
    // word. It is removed without leaving a gap, and the outer blanks are trimmed.
    a->send({{"t", "chat"}, {"text", "  hel\x07lo  "}});
    json line = next_line(*b);
    EXPECT_EQ(line["text"], "hello");
    EXPECT_EQ(line["from"], "Alice");
    EXPECT_EQ(line["system"], false);
    EXPECT_EQ(line["time"].get<std::string>().size(), 5u);
    EXPECT_TRUE(line["ts"].is_number_integer());

    // The first 200 characters, counted as characters, not bytes.
    std::string long_line;
    for (int i = 0; i < 150; ++i) long_line += "\xc3\xa9";  // e-acute, two bytes each
    long_line += std::string(150, 'x');
    a->send({{"t", "chat"}, {"text", long_line}});
    std::string shown = next_line(*b)["text"];
    // The line sent has 300 characters in 450 bytes. Its first 200 characters are 150 e-acutes
    // (300 bytes) and 50 x's, so 350 bytes must arrive. A limit of 200 bytes would have stopped
    // after 100 e-acutes.
    EXPECT_EQ(shown, long_line.substr(0, 300 + 50));

    // Two lines so far; whispers share the count.
    a->send({{"t", "chat"}, {"text", "three"}});
    a->send({{"t", "chat"}, {"text", "four"}});
    a->send({{"t", "whisper"}, {"to", "Bob"}, {"text", "five"}});
    // The sixth counted line: "hello", the long one, "three", "four" and the whisper make five.
    // Had the blank line at the start been counted, the whisper would have been refused too, and
    // two errors would come back.
    a->send({{"t", "chat"}, {"text", "six"}});
    auto answers = a->settle();
    auto errors = of_type(answers, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["reason"], "Slow down a little.");
    auto lines = player_lines(b->settle());
    // Bob's whisper arrives as a "chat" message too, so it is counted here beside "three" and
    // "four"; "six" is missing because it was refused.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["text"], "three");
    EXPECT_EQ(lines[2]["text"], "five");
}

TEST_F(LobbySocialTest, Whispers) {
    start();
    auto a = player("Alice");
    auto b = player("Bob");
    auto c = player("Carol");
    a->settle();

    // The recipient is found whatever the case, and the message carries the account's own
    // spelling, "Bob".
    a->send({{"t", "whisper"}, {"to", "bob"}, {"text", "psst"}});
    json got = next_line(*b);
    EXPECT_EQ(got["to"], "Bob");
    EXPECT_EQ(got["whisper"], true);
    EXPECT_EQ(got["from"], "Alice");
    EXPECT_EQ(next_line(*a)["text"], "psst");  // the sender's copy
    EXPECT_TRUE(player_lines(c->settle()).empty());

    // To oneself: once.
    a->send({{"t", "whisper"}, {"to", "Alice"}, {"text", "me"}});
    // Collects the whole batch, since next_line would stop at the first copy and miss a second
    // one.
    EXPECT_EQ(player_lines(a->settle()).size(), 1u);

    a->send({{"t", "whisper"}, {"to", "Dave"}, {"text", "hi"}});
    EXPECT_EQ(a->wait_for("error")["reason"], "Dave is not online.");
    // An empty recipient is named "Nobody" in the answer, so the sentence still reads properly.
    a->send({{"t", "whisper"}, {"to", ""}, {"text", "hi"}});
    EXPECT_EQ(a->wait_for("error")["reason"], "Nobody is not online.");
}

TEST_F(LobbySocialTest, PresenceListThenDeltas) {
    start();
    auto a = player("Alice");
    auto b = peer();
    ASSERT_EQ(b->register_user("Bob").value("t", ""), "auth_ok");
    // Gathers what follows auth_ok in one batch, so that both the messages that must come and the
    // delta that must not can be checked.
    auto at_login = b->settle();
    // The newcomer gets the whole list, sorted, and no delta for itself.
    auto lists = of_type(at_login, "online");
    ASSERT_EQ(lists.size(), 1u);
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(lists[0]["users"].size(), 2u);
    EXPECT_EQ(lists[0]["users"][0]["name"], "Alice");
    EXPECT_EQ(lists[0]["users"][1]["name"], "Bob");
    EXPECT_EQ(lists[0]["users"][1]["status"], "lobby");
    EXPECT_TRUE(of_type(at_login, "online_delta").empty());
    for (const char* type : {"friends", "games", "news"}) EXPECT_EQ(of_type(at_login, type).size(), 1u) << type;

    // Others get the newcomer as a delta.
    auto deltas = of_type(a->settle(), "online_delta");
    ASSERT_EQ(deltas.size(), 1u);
    ASSERT_EQ(deltas[0]["set"].size(), 1u);
    EXPECT_EQ(deltas[0]["set"][0]["name"], "Bob");
    EXPECT_TRUE(deltas[0]["gone"].empty());

    // The same outfit twice changes presence once.
    json outfit = {{"original", {{"robe", 3}}}, {"primary_color", "ff0000"}};
    b->send({{"t", "set_outfit"}, {"outfit", outfit}});
    b->send({{"t", "set_outfit"}, {"outfit", outfit}});
    // Waits until the server has dealt with both outfits before looking at the other side; a
    // second change would then show up in the last settle() below.
    b->settle();
    json shown = a->wait_presence("Bob");
    EXPECT_EQ(shown["outfit"]["original"]["robe"], 3);
    EXPECT_TRUE(of_type(a->settle(), "online_delta").empty());

    // Logging out takes the account off the list.
    b->send({{"t", "logout"}});
    json gone = a->wait_for("online_delta");
    ASSERT_FALSE(gone.is_discarded());
    EXPECT_EQ(gone["gone"], json::array({"Bob"}));
    EXPECT_TRUE(gone["set"].empty());
}

// Presence changes are sent together after a burst; every list must still
// end right, and a login's line must follow the delta that shows the player.
TEST_F(LobbySocialTest, ABurstOfLoginsLeavesEveryListRight) {
    start();
    auto observer = player("Observer");
    observer->settle();
    const int N = 8;
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < N; ++i) {
        peers.push_back(peer("127.0.7." + std::to_string(i + 1)));
        // Sent without waiting for any answer, so the registrations overlap at the server. Waiting
        // for auth_ok inside this loop would turn the burst into single logins.
        peers.back()->send({{"t", "register"}, {"user", "Burst" + std::to_string(i)}, {"pass", "secret1"}});
    }
    // Follows the registration on the same connection, so the server receives it after the login
    // request, though perhaps before others have finished.
    peers[0]->send({{"t", "logout"}});  // one leaves again within the burst
    for (auto& p : peers) ASSERT_EQ(p->wait_for("auth_ok").value("t", ""), "auth_ok");

    // Burst0 has left, so the final view is Observer and Burst1 to Burst7: eight names.
    std::set<std::string> expected = {"Observer"};
    for (int i = 1; i < N; ++i) expected.insert("Burst" + std::to_string(i));
    // Applies a connection's list and deltas in order, checking each line.
    auto check_view = [&](Peer& p, const std::string& self, std::set<std::string> shown) {
        size_t lines = 0;
        for (const json& m : p.settle()) {
            std::string type = m.value("t", "");
            if (type == "online") {
                // A full list replaces whatever was known; the deltas after it only add or remove
                // names.
                shown.clear();
                for (const json& u : m["users"]) shown.insert(u.value("name", ""));
            } else if (type == "online_delta") {
                for (const json& u : m["set"]) {
                    EXPECT_NE(u.value("name", ""), self) << "a delta for its own login";
                    shown.insert(u.value("name", ""));
                }
                // Removals are applied after additions, so a name in both parts of one delta ends
                // up absent.
                for (const json& g : m["gone"]) shown.erase(g.get<std::string>());
            } else if (type == "chat" && m.value("system", false)) {
                std::string text = m.value("text", "");
                // The player's name is the first word of the server line: "Burst3 joined the
                // lobby." gives "Burst3".
                std::string who = text.substr(0, text.find(' '));
                ++lines;
                // A player who came and went within the burst may never be shown.
                if (who != "Burst0") {
                    EXPECT_TRUE(shown.count(who)) << self << " saw '" << text << "' first";
                }
            }
        }
        // Must stay a non-fatal check: the ASSERT macros return without a value and would not
        // compile in a lambda that returns one.
        EXPECT_EQ(shown, expected) << self;
        return lines;
    };
    // The observer's login messages were drained earlier, so its view starts from its own name.
    // Eight system lines means one for each login, Burst0 included, and none for the logout.
    EXPECT_EQ(check_view(*observer, "Observer", {"Observer"}), size_t(N));
    // Starts at 1 because Burst0 has logged out. These views start empty and must be filled by the
    // list each login receives.
    for (int i = 1; i < N; ++i) check_view(*peers[i], "Burst" + std::to_string(i), {});
}

TEST_F(LobbySocialTest, FriendRequestsAnswersAndRemoval) {
    start();
    auto a = player("Alice");
    auto b = player("Bob");
    // Draining first keeps an older notice or error from being taken as the answer. Either type
    // ends the wait, so a wrong outcome shows as an empty "text" or "reason".
    auto request = [](Peer& p, const std::string& user) {
        p.settle();
        p.send({{"t", "friend_request"}, {"user", user}});
        return p.wait_for("notice|error");
    };
    EXPECT_EQ(request(*a, "Ghost").value("reason", ""), "There's no wendrel called Ghost.");
    EXPECT_EQ(request(*a, "alice").value("reason", ""), "You can't add yourself.");
    EXPECT_EQ(request(*a, " bob ").value("text", ""), "Friend request sent to Bob.");
    json lists = a->wait_for("friends");
    EXPECT_EQ(lists["outgoing"], json::array({"Bob"}));
    EXPECT_EQ(b->wait_for("notice")["text"], "Alice wants to be your friend.");
    EXPECT_EQ(b->wait_for("friends")["incoming"], json::array({"Alice"}));

    // Asking back accepts; the asker is told, the accepter gets its list.
    b->settle();
    b->send({{"t", "friend_request"}, {"user", "Alice"}});
    EXPECT_EQ(a->wait_for("notice").value("text", ""), "Bob accepted your friend request.");
    EXPECT_EQ(b->wait_for("friends")["friends"].size(), 1u);
    // Lists sent before the acceptance can still be unread and hold no friends, so reading goes on
    // until one has an entry.
    json mine = a->wait_for("friends");
    while (!mine.is_discarded() && mine["friends"].empty()) mine = a->wait_for("friends");
    ASSERT_EQ(mine["friends"].size(), 1u);
    EXPECT_EQ(mine["friends"][0]["name"], "Bob");
    EXPECT_EQ(mine["friends"][0]["status"], "lobby");
    EXPECT_TRUE(mine["incoming"].empty());
    EXPECT_EQ(request(*a, "Bob").value("text", ""), "Bob is already your friend.");
    // Files hold friends by lower-case name, while messages show the account's spelling.
    EXPECT_EQ(lobby.account_file("bob")["friends"], json::array({"alice"}));

    // An answer to a request that does not exist does nothing.
    auto c = player("Carol");
    c->send({{"t", "friend_respond"}, {"user", "Alice"}, {"accept", true}});
    EXPECT_TRUE(of_type(c->settle(), "friends").empty());

    // A refused request leaves both lists empty, with no word to the asker.
    request(*c, "Alice");
    a->settle();
    a->send({{"t", "friend_respond"}, {"user", "carol"}, {"accept", false}});
    // Lets the server finish the refusal before Carol's messages and file are examined. The notice
    // for her own request was already consumed by request().
    a->settle();
    auto at_carol = c->settle();
    EXPECT_TRUE(of_type(at_carol, "notice").empty());
    EXPECT_TRUE(lobby.account_file("carol")["outgoing"].empty());

    // Removal clears both sides, silently; an offline friend shows "offline".
    b->ws.close();
    b->wait_closed();
    a->settle();
    a->send({{"t", "friend_remove"}, {"user", "Bob"}});
    auto lists_after = of_type(a->settle(), "friends");
    ASSERT_FALSE(lists_after.empty());
    // Only the last list counts; an earlier one in the batch may still show Bob, now offline.
    EXPECT_TRUE(lists_after.back()["friends"].empty());
    EXPECT_TRUE(lobby.account_file("bob")["friends"].empty());
}

TEST_F(LobbySocialTest, AcceptingKeepsBothFriendListsWithinTheCap) {
    json full = json::array();
    // Exactly 200 entries, so accepting one more friend would make 201.
    for (int i = 0; i < 200; ++i) full.push_back("friend" + std::to_string(i));
    // Full has a request from Asker; Crowded has asked Taker.
    lobby.write_account(LobbyHarness::account("Full", {{"friends", full}, {"incoming", {"asker"}}}));
    // A pending request is recorded on both sides, "incoming" at one account and "outgoing" at the
    // other, so each pair is written to match.
    lobby.write_account(LobbyHarness::account("Asker", {{"outgoing", {"full"}}}));
    lobby.write_account(LobbyHarness::account("Crowded", {{"friends", full}, {"outgoing", {"taker"}}}));
    lobby.write_account(LobbyHarness::account("Taker", {{"incoming", {"crowded"}}}));
    start();
    // The accepter is spelled as displayed, for the login; the asker is in lower case because it
    // is compared with stored lists and names the account file.
    struct Case {
        std::string accepter, asker, reason;
    };
    for (const Case& c : {Case{"Full", "asker", "Your friends list is full."},
                          Case{"Taker", "crowded", "Crowded's friends list is full."}}) {
        auto p = peer();
        ASSERT_EQ(p->login(c.accepter).value("t", ""), "auth_ok") << c.accepter;
        p->settle();
        p->send({{"t", "friend_respond"}, {"user", c.asker}, {"accept", true}});
        json refusal = p->wait_for("error", 2s);
        // If no error arrives the result is no object, and value() would throw; an empty reason
        // fails the comparison instead and the loop goes on.
        EXPECT_EQ(refusal.is_object() ? refusal.value("reason", "") : "", c.reason);
        json mine = lobby.account_file(LobbyText::lower(c.accepter));
        // A refused acceptance leaves the request pending and the asker's list as it was: still
        // 200 for Crowded, still none for Asker.
        EXPECT_EQ(mine["incoming"], json::array({c.asker})) << c.accepter;
        EXPECT_EQ(lobby.account_file(c.asker)["friends"].size(), c.asker == "crowded" ? 200u : 0u);
    }
}

TEST_F(LobbySocialTest, FriendEntriesShowOfflineFriends) {
    start();
    auto a = player("Alice");
    {
        auto b = player("Bob");
        a->send({{"t", "friend_request"}, {"user", "Bob"}});
        // The two connections have no common order, so Bob must see the request before answering
        // it.
        b->wait_for("notice");
        b->send({{"t", "friend_respond"}, {"user", "Alice"}, {"accept", true}});
        b->settle();
        b->ws.close();
        b->wait_closed();
    }
    json list;
    // Lists from the request, the acceptance and the disconnection may all be queued. At most ten
    // are read, and the empty check guards the access to the first entry.
    for (int i = 0; i < 10; ++i) {
        list = a->wait_for("friends", 1s);
        if (list.is_discarded() || (!list["friends"].empty() && list["friends"][0]["status"] == "offline")) break;
    }
    ASSERT_FALSE(list.is_discarded());
    EXPECT_EQ(list["friends"][0]["status"], "offline");
}

TEST_F(LobbySocialTest, Profiles) {
    // Leaves out fields such as "xp", "wins" and "arena" on purpose of the checks below: the
    // profile must contain them anyway, with an arena rating of 1500.
    lobby.write_account({{"name", "Veteran"},
                         {"created", "2024-02-03T04:05:06"},
                         {"rating", 1720},
                         {"games", 12},
                         {"history", json::array({{{"vs", "x"}}})},
                         {"ach", {{"3", "2025-01-01"}}},
                         {"trophies", "not a list"}});
    start();
    auto a = player("Alice");
    a->send({{"t", "profile"}, {"user", "veteran"}});
    json p = a->wait_for("profile")["profile"];
    EXPECT_EQ(p["name"], "Veteran");
    EXPECT_EQ(p["rating"], 1720);
    EXPECT_EQ(p["games"], 12);
    EXPECT_EQ(p["status"], "offline");
    EXPECT_EQ(p["since"], "2024-02-03");
    EXPECT_EQ(p["history"].size(), 1u);
    EXPECT_EQ(p["achievements"]["3"], "2025-01-01");
    EXPECT_TRUE(p["trophies"].is_array());  // a field of the wrong form reads as empty
    EXPECT_EQ(p["arena"]["rating"], 1500);
    for (const char* key : {"xp", "wins", "losses", "outfit", "role", "rank", "ach_stats", "ach_best"})
        EXPECT_TRUE(p.contains(key)) << key;

    a->send({{"t", "profile"}, {"user", "SomebodyWithAVeryLongNameIndeed"}});
    // The name is cut to its first 20 characters in the answer.
    EXPECT_EQ(a->wait_for("error")["reason"], "There is no wendrel called SomebodyWithAVeryLon.");
}

TEST_F(LobbySocialTest, NewsFromTheDataFolder) {
    start();
    // Each call makes a fresh login, so a changed news file must take effect without restarting
    // the server.
    auto news_at_login = [&] {
        auto p = peer();
        p->login("Reader");
        json news = p->wait_for("news");
        return news["items"];
    };
    // Creates the account that the later logins use; the connection itself is not kept.
    player("Reader");
    json items = news_at_login();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["title"], "Welcome to Qel!");

    json ten = json::array();
    for (int i = 0; i < 10; ++i)
        ten.push_back({{"title", std::string(100, 't')}, {"body", std::string(400, 'b')}, {"date", std::to_string(i)}});
    ten[1] = "not an item";
    write_text(lobby.data_dir() / "news.json", ten.dump());
    items = news_at_login();
    ASSERT_EQ(items.size(), 7u);  // the first eight entries, one of them skipped
    EXPECT_EQ(items[0]["title"].get<std::string>().size(), 80u);
    EXPECT_EQ(items[0]["body"].get<std::string>().size(), 300u);
    // Entries 0 to 7 are considered and entry 1 is dropped, leaving 0, 2, 3, 4, 5, 6, 7. The
    // skipped entry still uses up a place, so entry 8 does not move in.
    EXPECT_EQ(items[6]["date"], "7");

    write_text(lobby.data_dir() / "news.json", "[]");
    EXPECT_TRUE(news_at_login().empty());
    write_text(lobby.data_dir() / "news.json", "{\"title\": 1}");
    // An empty array means no news, but a file that holds something other than a list still yields
    // one item.
    EXPECT_EQ(news_at_login().size(), 1u);
}

TEST(LobbyOutfitTest, CleaningKeepsPartsAndColoursOnly) {
    struct Case {
        json sent;
        json expected;
    };
    // Once any part object is sent, all six kept parts appear, with -1 for those absent or not
    // numeric. Numbers are cut to whole ones and held within -1 to 255: 300 gives 255, -9 gives
    // -1, 2.7 gives 2. An "original" that is missing or no object stays empty. Colours need
    // exactly six hex digits as text, without "#", and keep their case.
    const std::vector<Case> cases = {
        {json::object(), {{"original", json::object()}}},
        {{{"original", {{"robe", 4}, {"hat", 300}, {"beard", -9}, {"mouth", 2}, {"necklace", 1}}},
          {"earring", 1},
          {"entrance", "smoke"}},
         {{"original", {{"robe", 4}, {"head", -1}, {"staff", -1}, {"glove", -1}, {"hat", 255}, {"beard", -1}}}}},
        {{{"original", {{"robe", 2.7}, {"head", "3"}, {"staff", 1e300}}}},
         {{"original", {{"robe", 2}, {"head", -1}, {"staff", 255}, {"glove", -1}, {"hat", -1}, {"beard", -1}}}}},
        {{{"original", "robe"}, {"primary_color", "A0b1C2"}, {"secondary_color", "#a0b1c2"},
          {"hair_color", "12345"}, {"skin_color", 123456}},
         {{"original", json::object()}, {"primary_color", "A0b1C2"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(LobbySocial::clean_outfit(c.sent), c.expected) << c.sent.dump();
}

TEST_F(LobbySocialTest, OutfitIsStoredCleaned) {
    start();
    auto a = player("Alice");
    a->send({{"t", "set_outfit"}, {"outfit", {{"original", {{"robe", 1}, {"mouth", 3}}}, {"entrance", "x"}}}});
    a->send({{"t", "set_outfit"}, {"outfit", "not an object"}});
    // Shown once it is on disk.
    ASSERT_FALSE(a->wait_presence("Alice").is_discarded());
    json stored = lobby.account_file("alice")["outfit"];
    EXPECT_EQ(stored["original"]["robe"], 1);
    // A part that is not kept has no key at all, whereas a kept part that was not sent is present
    // as -1.
    EXPECT_FALSE(stored["original"].contains("mouth"));
    EXPECT_FALSE(stored.contains("entrance"));
}

}  // namespace
}  // namespace qel::test
