// Arena runs: the dealing on its own, then drafts, retiring and an arena
// match against a running server.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "server/ArenaRuns.h"
#include "server/LobbyHarness.h"

namespace qel::test {
namespace {

// Walks every kind's spell list and returns the name of the first kind that holds the id. An id no
// kind lists gives the empty string, which no named kind equals, so a stray offer fails the
// comparison instead of passing unnoticed.
std::string kind_of(int id) {
    for (const auto& kind : ArenaRuns::kinds()) {
        for (int spell : kind.spells) {
            if (spell == id) return kind.name;
        }
    }
    return "";
}

// Calls the dealing code directly, with a server that is constructed but not started, so no
// messages are involved. The members must stay in this order: the server is built from the config
// and the arena from the server.
class ArenaDealTest : public ::testing::Test {
protected:
    // The lambda sets the data folder before the server member is initialised from this config;
    // setting it in a test body would come too late for that.
    LobbyConfig config = [] {
        LobbyConfig c;
        c.data_dir = fresh_dir("arena-deal");
        return c;
    }();
    LobbyServer server{config};
    ArenaRuns arena{server};

    std::vector<int> ids(const json& list) { return list.get<std::vector<int>>(); }
};

TEST_F(ArenaDealTest, FreshRunOffersThreeOfTheFirstScheduledKind) {
    json run = arena.new_run();
    EXPECT_EQ(run["book"], json::array({4}));
    // Fifteen rounds plus the spell already in the book make the full 16. The counts below add up
    // the same way: 13 kinds, two of them due twice, is 11 + 2 * 2 = 15.
    ASSERT_EQ(run["schedule"].size(), 15u);
    std::map<std::string, int> counts;
    for (const auto& k : run["schedule"]) counts[k.get<std::string>()]++;
    EXPECT_EQ(counts["Level 3s"], 2);
    EXPECT_EQ(counts["Balls"], 2);
    EXPECT_EQ(counts.size(), 13u);
    ASSERT_EQ(run["offers"].size(), 3u);
    EXPECT_EQ(run["kind"], run["schedule"][0]);
    for (int id : ids(run["offers"])) EXPECT_EQ(kind_of(id), run["kind"].get<std::string>()) << id;
}

TEST_F(ArenaDealTest, AWholeDraftNeverOffersTakenBannedOrPartnerSpells) {
    for (int trial = 0; trial < 20; ++trial) {
        json run = arena.new_run();
        // Spell 4 is in every new book, so offering it again would count as a repeat.
        std::set<int> seen = {4};
        // Runs 15 times, as the book grows by one spell a round from 1 to 16. The book and bonus
        // have to be updated before deal(), which works out from them what is taken and which
        // round is due.
        while (run["book"].size() < 16) {
            std::vector<int> offers = ids(run["offers"]);
            ASSERT_EQ(offers.size(), 3u);
            for (int id : offers) {
                EXPECT_FALSE(ArenaRuns::is_banned(id)) << id;
                EXPECT_FALSE(ArenaRuns::is_partner(id)) << id;
                EXPECT_FALSE(seen.count(id)) << id;
            }
            // The same position is picked for a whole draft, so over 20 trials positions 0 and 1
            // are each used in seven drafts and position 2 in six.
            int pick = offers[static_cast<size_t>(trial % 3)];
            seen.insert(pick);
            // A negative result means the spell has no partner. A partner goes to the bonus list
            // and not the book, so it is taken without using up a round.
            if (int partner = ArenaRuns::partner_of(pick); partner >= 0) seen.insert(partner);
            run["book"].push_back(pick);
            if (int partner = ArenaRuns::partner_of(pick); partner >= 0) run["bonus"].push_back(partner);
            arena.deal(run);
        }
        // The deal after the last pick finds 16 spells in the book and clears both the offers and
        // the kind.
        EXPECT_TRUE(run["offers"].empty());
        EXPECT_EQ(run["kind"], "");
    }
}

TEST_F(ArenaDealTest, AnExhaustedKindTradesPlacesWithALaterOne) {
    json run = arena.new_run();
    // Round 1 is due "Healing" (4 spells) and three of them are taken already.
    std::vector<std::string> schedule = run["schedule"].get<std::vector<std::string>>();
    auto healing = std::find(schedule.begin(), schedule.end(), "Healing");
    // Index 1 is the round due for a book of two spells. Swapping, rather than overwriting, keeps
    // the number of times each kind is scheduled.
    std::iter_swap(schedule.begin() + 1, healing);
    run["schedule"] = schedule;
    // The taken spells are spread over book and bonus, so a deal that looked at only one of them
    // would count too few. With three of four gone, at most one is left, short of the three an
    // offer needs.
    run["book"] = {4, 62};
    run["bonus"] = {69, 80};
    arena.deal(run);
    std::vector<std::string> after = run["schedule"].get<std::vector<std::string>>();
    EXPECT_NE(run["kind"], "Healing");
    EXPECT_EQ(after[1], run["kind"]);
    // The kind that was due moved to the place of the one that took its round.
    size_t moved = std::find(after.begin() + 2, after.end(), "Healing") - after.begin();
    EXPECT_LT(moved, after.size());
    EXPECT_EQ(std::count(after.begin(), after.end(), "Healing"), 1);
}

TEST_F(ArenaDealTest, WithNoKindLeftTheOfferIsMixed) {
    json run = arena.new_run();
    // Take every spell of every kind but two of each.
    json book = json::array({4});
    for (const auto& kind : ArenaRuns::kinds()) {
        int kept = 0;
        for (int id : kind.spells) {
            if (ArenaRuns::is_banned(id) || ArenaRuns::is_partner(id)) continue;
            // The first two eligible spells of a kind see 0 and 1 here and stay free; the third
            // and later ones are taken. With two left, no kind can fill an offer of three by
            // itself.
            if (kept++ < 2) continue;
            book.push_back(id);
        }
    }
    // Fewer than 16 would be needed to keep dealing; trim to 15.
    json short_book = json::array();
    for (size_t i = 0; i < 15; ++i) short_book.push_back(book[i]);
    run["book"] = short_book;
    run["bonus"] = json::array();
    // The spells that did not fit in the book go to the bonus list, so they still count as taken
    // while the book stays one short of full.
    for (size_t i = 15; i < book.size(); ++i) run["bonus"].push_back(book[i]);
    arena.deal(run);
    // An empty kind together with three offers marks a mixed round; a finished draft has an empty
    // kind and no offers.
    EXPECT_EQ(run["kind"], "");
    EXPECT_EQ(run["offers"].size(), 3u);
}

class LobbyArenaTest : public LobbyTest {};

TEST_F(LobbyArenaTest, DraftPicksAndRetiring) {
    start();
    auto a = player("Drafter");
    a->send({{"t", "arena_pick"}, {"round", 1}, {"index", 0}});
    EXPECT_TRUE(of_type(a->settle(), "arena_run").empty());  // no run yet

    a->send({{"t", "arena_draft"}});
    json run = a->wait_for("arena_run")["run"];
    EXPECT_EQ(run["book"], json::array({4}));
    EXPECT_EQ(run["offers"].size(), 3u);
    EXPECT_EQ(run["done"], false);
    EXPECT_EQ(run["wins"], 0);
    // Asking again sends the same run.
    a->send({{"t", "arena_draft"}});
    // The whole run is compared, offers included: if asking again dealt afresh, a player could
    // repeat it until a good offer came.
    EXPECT_EQ(a->wait_for("arena_run")["run"], run);

    // A stale round or a bad index changes nothing.
    a->send({{"t", "arena_pick"}, {"round", 0}, {"index", 0}});
    // A refused pick is still answered with the current run. The round to name is the book's size,
    // here 1, and index 3 in the next request is one past the last of three offers.
    EXPECT_EQ(a->wait_for("arena_run")["run"], run);
    a->send({{"t", "arena_pick"}, {"round", 1}, {"index", 3}});
    EXPECT_EQ(a->wait_for("arena_run")["run"], run);

    for (int round = 1; round < 16; ++round) {
        a->send({{"t", "arena_pick"}, {"round", round}, {"index", 1}});
        run = a->wait_for("arena_run")["run"];
        ASSERT_EQ(run["book"].size(), static_cast<size_t>(round + 1));
    }
    EXPECT_EQ(run["done"], true);
    EXPECT_TRUE(run["offers"].empty());
    // Round 16 does match the book's size, so it is the finished draft, not a stale round number,
    // that stops this pick.
    a->send({{"t", "arena_pick"}, {"round", 16}, {"index", 0}});
    EXPECT_EQ(a->wait_for("arena_run")["run"]["book"].size(), 16u);
    // Kept across a restart.
    EXPECT_EQ(lobby.account_file("drafter")["arena_run"]["book"].size(), 16u);

    // Retiring while queued does nothing; otherwise the run goes.
    EXPECT_EQ((a->send({{"t", "queue_join"}, {"mode", "arena"}}), a->wait_for("queue"))["state"], "searching");
    a->send({{"t", "arena_retire"}});
    EXPECT_TRUE(of_type(a->settle(), "arena").empty());
    a->send({{"t", "queue_leave"}});
    a->send({{"t", "arena_retire"}});
    json stats = a->wait_for("arena");
    EXPECT_EQ(stats["delta"], 0);
    EXPECT_EQ(stats["streak"], 0);
    // An empty object tells the client that it has no run any more, and the stored record loses
    // the key altogether.
    EXPECT_EQ(a->wait_for("arena_run")["run"], json::object());
    EXPECT_FALSE(lobby.account_file("drafter").contains("arena_run"));
}

TEST_F(LobbyArenaTest, PickingAPairedSpellGrantsItsPartner) {
    start();
    auto a = player("Pairer");
    // A run whose offer holds spell 6.
    a->send({{"t", "arena_draft"}});
    a->wait_for("arena_run");
    // Offers are dealt by the server, so the wanted one is written into the account file. That is
    // done between stop and start, so that the restarted server reads the edited record.
    a->ws.close();
    a->wait_closed();
    lobby.stop();
    json record = lobby.account_file("pairer");
    // Only the offers and the kind change. The book still holds just spell 4, so round 1 is due
    // and index 0 picks spell 6.
    record["arena_run"]["offers"] = {6, 32, 44};
    record["arena_run"]["kind"] = "Minions";
    lobby.write_account(record);
    lobby.start();
    auto b = peer();
    ASSERT_EQ(b->login("Pairer").value("t", ""), "auth_ok");
    b->send({{"t", "arena_pick"}, {"round", 1}, {"index", 0}});
    json run = b->wait_for("arena_run")["run"];
    EXPECT_EQ(run["bonus"], json::array({7}));
    EXPECT_EQ(run["book"], json::array({4, 6}));
    for (const auto& id : run["offers"]) EXPECT_NE(id, 7);
}

TEST_F(LobbyArenaTest, ArenaMatchSettlesTheStreak) {
    json book = json::array({4, 1, 14, 15, 19, 37, 40, 49, 63, 85, 89, 103, 117, 12, 25, 27});
    // Writes an account with a finished draft of 16 spells and a bonus spell, ready to queue. It
    // has to run before the server starts.
    auto with_book = [&](const std::string& name, int streak) {
        lobby.write_account(LobbyHarness::account(
            name,
            {{"arena_streak", streak},
             {"arena_best", streak},
             {"arena_games", streak},
             {"arena_run", {{"book", book}, {"schedule", json::array()}, {"offers", json::array()}, {"kind", ""},
                            {"bonus", json::array({7})}}}}));
    };
    with_book("Champ", 2);
    with_book("Rookie", 0);
    start();
    auto champ = peer();
    ASSERT_EQ(champ->login("Champ").value("t", ""), "auth_ok");
    auto rookie = peer();
    ASSERT_EQ(rookie->login("Rookie").value("t", ""), "auth_ok");
    champ->send({{"t", "queue_join"}, {"mode", "arena"}, {"turn_time", 60}});
    rookie->send({{"t", "queue_join"}, {"mode", "arena"}});
    json fc = champ->wait_for("match_found");
    json fr = rookie->wait_for("match_found");
    // Either player may be given the host role, so the messages that depend on it go through these
    // references and not through the names.
    json host_msg = fc["role"] == "host" ? fc : fr;
    Peer& host = fc["role"] == "host" ? *champ : *rookie;
    Peer& join = fc["role"] == "host" ? *rookie : *champ;
    EXPECT_EQ(host_msg["mode"], "arena");
    // Champ asked for 60 when queueing; an arena match uses its own turn time.
    EXPECT_EQ(host_msg["turn_time"], 8);
    EXPECT_EQ(host_msg["map"], "Redur'o Dudizera");
    // The book sent for the match is the drafted spells followed by the bonus ones, 17 in all,
    // stored under the lower-case name.
    json expected_book = book;
    expected_book.push_back(7);
    EXPECT_EQ(host_msg["arena_books"]["champ"], expected_book);

    host.send({{"t", "match_hosting"}});
    join.wait_for("match_ready");
    // A direct game: live once both players say it started.
    host.send({{"t", "match_started"}});
    join.send({{"t", "match_started"}});
    join.settle();
    // The two reports differ in the case of the winner's name and still count as agreeing.
    host.send({{"t", "match_result"}, {"winner", "Champ"}});
    join.send({{"t", "match_result"}, {"winner", "champ"}});
    json won = champ->wait_for("arena");
    EXPECT_EQ(won["delta"], 16);
    EXPECT_EQ(won["streak"], 3);
    EXPECT_EQ(won["best"], 3);
    // A rating of 1516 after a gain of 16 means a start at 1500; the loser's delta is the same
    // amount down.
    EXPECT_EQ(won["rating"], 1516);
    EXPECT_EQ(champ->wait_for("arena_run")["run"]["wins"], 3);
    json lost = rookie->wait_for("arena");
    EXPECT_EQ(lost["delta"], -16);
    EXPECT_EQ(lost["streak"], 0);
    EXPECT_EQ(rookie->wait_for("arena_run")["run"], json::object());
    json rookie_file = lobby.account_file("rookie");
    EXPECT_FALSE(rookie_file.contains("arena_run"));
    EXPECT_EQ(rookie_file["history"][0]["map"], "Arena");
    EXPECT_EQ(rookie_file["xp"], 40);
    // The counter may be absent or zero; an arena match must not raise it.
    EXPECT_FALSE(rookie_file.contains("games") && rookie_file["games"] != 0);
}

}  // namespace
}  // namespace qel::test
