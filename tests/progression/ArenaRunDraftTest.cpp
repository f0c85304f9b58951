// The arena run adapter drafts a whole ranked arena book on the real lobby
// server over loopback, and keeps its last view on a bad run record.

#include <gtest/gtest.h>

#include "online/OnlineRig.h"
#include "platform/scene/SceneTree.h"
#include "progression/ArenaRunDraft.h"

namespace qel::test {
namespace {

using json = nlohmann::json;

class ArenaRunDraftTest : public OnlineTest {};

TEST_F(ArenaRunDraftTest, DraftsAWholeRunOnTheLobbyServer) {
    start();
    auto c = logged_in("Runa");
    ASSERT_TRUE(c);
    SceneTree tree;
    // The tree owns the adapter. It is declared after the client, so it is destroyed first and the
    // adapter does not outlive the client it was given.
    auto* run = tree.root()->add(std::make_unique<ArenaRunDraft>(*c));
    int changes = 0;
    run->listen_changed([&]() { ++changes; });
    // Before the lobby has answered: an empty book and no cards.
    EXPECT_TRUE(run->picks[0].empty());
    EXPECT_TRUE(run->offers[0].empty());
    EXPECT_EQ(run->pick_seconds(), 0.0);
    EXPECT_LT(run->seconds_left(0), 0.0);
    EXPECT_EQ(run->player_name(0), "Runa");
    c->arena_draft();
    ASSERT_TRUE(pump({c.get()}, [&] { return run->offers[0].size() == 3; }));
    // The book arrives with one spell already in it, which is why 15 picks, rounds 1 to 15, fill
    // its 16 places.
    EXPECT_EQ(run->picks[0], std::vector<int>{4});
    EXPECT_FALSE(run->kinds[0].empty());
    for (int round = 1; round < 16; ++round) {
        const size_t before = run->picks[0].size();
        // Read before choosing, because the server's answer replaces the offer. Taking round % 3
        // tries all three card positions in turn.
        const int offered = run->offers[0][static_cast<size_t>(round % 3)];
        run->choose(0, round % 3);
        ASSERT_TRUE(pump({c.get()}, [&] { return run->picks[0].size() == before + 1; })) << "round " << round;
        EXPECT_EQ(run->picks[0].back(), offered);
    }
    EXPECT_TRUE(run->done);
    EXPECT_EQ(run->picks[0].size(), 16u);
    EXPECT_TRUE(run->offers[0].empty());
    // At least one change for the first answer and one for each of the 15 picks.
    EXPECT_GE(changes, 16);
    // A pick once the book is whole sends nothing.
    run->choose(0, 0);
    EXPECT_EQ(run->picks[0].size(), 16u);
}

TEST_F(ArenaRunDraftTest, ABadRunRecordKeepsTheLastView) {
    start();
    auto c = logged_in("Odo");
    ASSERT_TRUE(c);
    ArenaRunDraft run(*c);
    const json good = {{"book", {4, 12}},
                       {"offers", {25, 27, 28}},
                       {"kind", "Balls"},
                       {"bonus", json::array()},
                       {"done", false}};
    // This record sets the view that must survive all the bad ones below.
    ASSERT_TRUE(run.take(good));
    json long_book = json::array();
    for (int i = 0; i < 25; ++i) long_book.push_back(i);
    // Each record is wrong in one way: a number sent as text, a book of 25, nine cards on offer, a
    // negative id, a wrong type for a field, or a value that is no object at all.
    const json bad[] = {
        json{{"book", {4, "12"}}}, json{{"book", long_book}}, json{{"offers", {1, 2, 3, 4, 5, 6, 7, 8, 9}}},
        json{{"offers", {-3}}},    json{{"kind", 5}},         json{{"done", "yes"}},
        json{{"bonus", "7"}},      json::array({4}),          json("run"),
    };
    for (const json& record : bad) {
        EXPECT_FALSE(run.take(record)) << record.dump();
        // Checked after each record, so a half-applied one is caught at once and named by its
        // dump.
        EXPECT_EQ(run.picks[0], (std::vector<int>{4, 12})) << record.dump();
        EXPECT_EQ(run.offers[0], (std::vector<int>{25, 27, 28})) << record.dump();
    }
}

}  // namespace
}  // namespace qel::test
