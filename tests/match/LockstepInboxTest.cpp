// What peers send is outside data: a batch is stored whole or refused whole.

#include <gtest/gtest.h>

#include <optional>

#include "match/LockstepInbox.h"

namespace qel {
namespace {

using nlohmann::json;

// The two samples differ in their first, fourth and fifth numbers, so a test can tell which run a
// tick was filled from.
json still() { return json::array({0, 0, 0, 0, 0, json::array()}); }
json moving() { return json::array({1, 0, 0, 5, 5, json::array()}); }

TEST(LockstepInboxTest, RefusesABadBatchWholeAndKeepsWhatItHad) {
    struct Case {
        const char* name;
        int64_t from;
        json runs;
        std::optional<int64_t> latest_from;
    };
    // Runs are pairs of a tick count and a sample. Only the fifth case passes a latest tick, 400,
    // which makes a batch from 500 too far ahead.
    const Case cases[] = {
        {"negative tick", -1, json::array({json::array({2, still()})}), std::nullopt},
        {"no ticks", 10, json::array(), std::nullopt},
        {"too long", 10, json::array({json::array({601, still()})}), std::nullopt},
        {"too far ahead", 500, json::array({json::array({2, still()})}), 400},
        {"not a sample", 10, json::array({json::array({2, "x"})}), std::nullopt},
        {"oversized sample", 10, json::array({json::array({1, json::array({0, 0, 0, 0, 0, 0, 0, 0, 0})})}),
         std::nullopt},
    };
    for (const Case& c : cases) {
        LockstepInbox in;
        // Three ticks from 5 fill 5, 6 and 7, stamped 1.0. The refused batch comes at 2.0, so a
        // changed stamp would show.
        ASSERT_TRUE(in.accept(2, 5, json::array({json::array({3, moving()})}), 77, 0, std::nullopt, 1.0));
        EXPECT_FALSE(in.accept(2, c.from, c.runs, 9, 0, c.latest_from, 2.0)) << c.name;
        EXPECT_EQ(in.dropped(), 1) << c.name;
        EXPECT_EQ(in.stored_ticks(), 3u) << c.name;
        EXPECT_EQ(in.last_tick_from(2), 7) << c.name;
        EXPECT_EQ(in.last_arrival_ms(2), 1.0) << c.name;
    }
}

TEST(LockstepInboxTest, PlaysTicksInOrderAndForgetsThePlayed) {
    LockstepInbox in;
    // Runs of 2 and 1 from tick 0 cover ticks 0 to 2, so hash 55 is filed under tick 3.
    ASSERT_TRUE(in.accept(2, 0, json::array({json::array({2, still()}), json::array({1, moving()})}), 55, 0,
                          std::nullopt, 1.0));
    ASSERT_TRUE(in.accept_idle(3, 5, 6, 66, 0, std::nullopt, 2.0));
    EXPECT_EQ(in.ready_run(0, 2), 3);
    EXPECT_EQ(in.ready_run(0, 3), 0) << "peer 3 starts at tick 5";
    EXPECT_EQ(in.take(2, 2), moving());
    EXPECT_FALSE(in.has(1, 2)) << "ticks up to the one played are gone";
    EXPECT_TRUE(in.has(5, 3));
    // Asserted, since the next check dereferences the pointer.
    ASSERT_NE(in.checks_at(3), nullptr);
    EXPECT_EQ(in.checks_at(3)->at(2), 55) << "the hash holds for the tick after the batch";
    in.drop_checks_through(3);
    EXPECT_EQ(in.checks_at(3), nullptr);
    // A peer that sent nothing gives -1, distinct from a real tick 0.
    EXPECT_EQ(in.last_tick_from(4), -1);
}

TEST(LockstepInboxTest, KeepsNoSampleOfATickAlreadyPlayed) {
    LockstepInbox in;
    // With tick 2 the next to play, a batch of ticks 0 to 3 is still accepted, but only 2 and 3
    // are kept.
    ASSERT_TRUE(in.accept(2, 0, json::array({json::array({4, still()})}), 1, 2, std::nullopt, 1.0));
    EXPECT_FALSE(in.has(1, 2));
    EXPECT_TRUE(in.has(2, 2));
    EXPECT_EQ(in.last_tick_from(2), 3);
}

}  // namespace
}  // namespace qel
