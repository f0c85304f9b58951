/*
 * Checks how loosely typed JSON becomes usable match data: settings are clamped or defaulted,
 * seats are planned for people and bots, and input logs are packed into runs and unpacked again.
 * The functions are called directly, without a running match. What they share is that a value of
 * the wrong kind is never an error: it gives a default or is skipped. The log tests also set
 * limits on how far a small log may expand.
 */
#include <gtest/gtest.h>

#include "match/GameSettings.h"
#include "match/InputLog.h"
#include "platform/log/Log.h"
#include "match/TeamSeats.h"

namespace qel {

using nlohmann::json;

TEST(GameSettings, SeatCountIsClampedAndWrongKindsTakeTheDefault) {
    const struct {
        json players;
        int seats;
    } cases[] = {{9, 6}, {1, 2}, {4, 4}, {4.0, 4}, {"5", 2}, {true, 2}, {json(), 2}};
    for (const auto& c : cases) EXPECT_EQ(GameSettings::players(json{{"players", c.players}}), c.seats) << c.players;
    EXPECT_EQ(GameSettings::players(json::object()), 2);
}

// "sim_seed" comes first, then a "seed" that is not negative, then the fallback passed in, here 5.
// A negative "seed" therefore means that none was chosen, while a negative "sim_seed" is taken as
// it is.
TEST(GameSettings, SimulationSeedSources) {
    EXPECT_EQ(GameSettings::sim_seed(json{{"seed", -1}, {"sim_seed", 42}}, 5), 42);
    EXPECT_EQ(GameSettings::sim_seed(json{{"seed", 7}}, 5), 7);
    EXPECT_EQ(GameSettings::sim_seed(json{{"seed", 12.0}}, 5), 12);
    EXPECT_EQ(GameSettings::sim_seed(json{{"seed", -1}}, 5), 5);
    EXPECT_EQ(GameSettings::sim_seed(json{{"seed", "9"}}, 5), 5);
    // "sim_seed" counts whenever it stands.
    EXPECT_EQ(GameSettings::sim_seed(json{{"seed", 7}, {"sim_seed", -3}}, 5), -3);
}

TEST(GameSettings, BotSeatsAreCleanedInOrder) {
    EXPECT_EQ(GameSettings::bot_seats(json{{"bots", {3, 1, 3, 7}}}, 4), (std::vector<int>{3, 1}));
    // The second 1 is a duplicate and 7 lies outside the three seats, so one bot is left.
    EXPECT_EQ(GameSettings::bot_seats(json{{"bots", {1, 1, 7}}}, 3), (std::vector<int>{1}));
    // The string "1" is not converted and -1 is no seat, but 2.0 is a whole number and counts as
    // seat 2.
    EXPECT_EQ(GameSettings::bot_seats(json{{"bots", {"1", -1, 2.0}}}, 3), (std::vector<int>{2}));
    EXPECT_TRUE(GameSettings::bot_seats(json{{"bots", 3}}, 4).empty());
}

TEST(GameSettings, DraftModes) {
    // The clash draft is for two players only, so with four it becomes the arena draft. Unknown
    // names and wrong kinds give an empty mode.
    EXPECT_EQ(GameSettings::draft_mode(json{{"draft", "clash"}, {"players", 4}}), "arena");
    EXPECT_EQ(GameSettings::draft_mode(json{{"draft", "clash"}, {"players", 2}}), "clash");
    EXPECT_EQ(GameSettings::draft_mode(json{{"draft", "other"}}), "");
    EXPECT_EQ(GameSettings::draft_mode(json{{"draft", 1}}), "");
}

// The other settings pass through unchanged. An array or null becomes an empty record, so readers
// of the copy can look up keys without checking its kind.
TEST(GameSettings, TheMatchCopyCarriesNoPasswordAndNonRecordsCountAsNone) {
    const json copy = GameSettings::sanitized(json{{"password", "hunter2"}, {"players", 3}});
    EXPECT_FALSE(copy.contains("password"));
    EXPECT_EQ(copy["players"], 3);
    EXPECT_EQ(GameSettings::sanitized(json::array({1, 2})), json::object());
    EXPECT_EQ(GameSettings::sanitized(json()), json::object());
}

TEST(TeamSeats, TeamsNeedTheFlagAndTwoPlayers) {
    EXPECT_TRUE(TeamSeats::teams_on(json{{"teams", true}, {"players", 2}}));
    // Goes by the count as written. GameSettings::players would raise this 1 to 2, and teams would
    // then be on.
    EXPECT_FALSE(TeamSeats::teams_on(json{{"teams", true}, {"players", 1}}));
    EXPECT_FALSE(TeamSeats::teams_on(json{{"players", 4}}));
}

// People are seated by rising peer number, whatever order they come in. Bots follow, numbered from
// 0 with their own levels, and empty records fill the plan up to the player count.
TEST(TeamSeats, FreeForAllPlanPeopleThenBotsThenPadding) {
    const json plan = TeamSeats::plan({5, 1, 3}, json{{"players", 6}, {"online_bots", {2, 0}}});
    ASSERT_EQ(plan.size(), 6u);
    EXPECT_EQ(plan[0], (json{{"peer", 1}}));
    EXPECT_EQ(plan[1], (json{{"peer", 3}}));
    EXPECT_EQ(plan[2], (json{{"peer", 5}}));
    EXPECT_EQ(plan[3], (json{{"bot", 0}, {"level", 2}}));
    EXPECT_EQ(plan[4], (json{{"bot", 1}, {"level", 0}}));
    EXPECT_EQ(plan[5], json::object());
}

TEST(TeamSeats, TeamPlanFillsTheSmallerSideAndAlternates) {
    // Side 7 does not exist, so peer 4 is treated like peer 2, which made no choice.
    const json settings = {{"players", 4}, {"teams", true}, {"sides", {{"1", 1}, {"3", 1}, {"4", 7}}}};
    const json plan = TeamSeats::plan({1, 2, 3, 4}, settings);
    // Chosen: 1 and 3 on side 1; then 2 and 4 to the smaller side 0.
    ASSERT_EQ(plan.size(), 4u);
    // Seats alternate between the sides, starting with side 0, so the seat order is not the peer
    // order: 2, 1, 4, 3.
    EXPECT_EQ(plan[0], (json{{"peer", 2}, {"side", 0}}));
    EXPECT_EQ(plan[1], (json{{"peer", 1}, {"side", 1}}));
    EXPECT_EQ(plan[2], (json{{"peer", 4}, {"side", 0}}));
    EXPECT_EQ(plan[3], (json{{"peer", 3}, {"side", 1}}));
}

TEST(TeamSeats, LargerSideLosesItsLastEntriesToFit) {
    // Two players leave one seat for each side. Side 0 was chosen by peers 1 and 2, so it keeps
    // the first and peer 2 gets no seat.
    const json settings = {{"players", 2}, {"teams", true}, {"sides", {{"1", 0}, {"2", 0}, {"3", 1}}}};
    const json plan = TeamSeats::plan({1, 2, 3}, settings);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0], (json{{"peer", 1}, {"side", 0}}));
    EXPECT_EQ(plan[1], (json{{"peer", 3}, {"side", 1}}));
}

TEST(TeamSeats, ColoursByRankWithinTheSide) {
    // A colour depends on how many earlier seats share the side. Seat 7 is the sixth on side 0,
    // after seats 0, 2, 4, 5 and 6, so it is already past the fifth colour.
    const std::vector<int> sides = {0, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(TeamSeats::colour_of(0, sides), (Color{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(TeamSeats::colour_of(1, sides), (Color{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(TeamSeats::colour_of(2, sides), (Color{1.0f, 136 / 255.0f, 0.0f}));
    EXPECT_EQ(TeamSeats::colour_of(3, sides), (Color{0.0f, 136 / 255.0f, 1.0f}));
    // The fifth colour repeats for later ranks.
    EXPECT_EQ(TeamSeats::colour_of(7, sides), (Color{1.0f, 170 / 255.0f, 102 / 255.0f}));
    // There is no seat 8 in the list, and a seat outside it is white.
    EXPECT_EQ(TeamSeats::colour_of(8, sides), (Color{1.0f, 1.0f, 1.0f}));
}

TEST(TeamSeats, PlayersOfSkipsSpectators) {
    // The bare 7 is no record and is passed over like the spectator.
    const json roster = json::array({json{{"peer", 1}}, json{{"peer", 4}, {"spectating", true}}, json{{"peer", 2}}, 7});
    EXPECT_EQ(TeamSeats::players_of(roster), (std::vector<int64_t>{1, 2}));
}

TEST(InputLog, RunsAreSplitAtTheReadLimitAndReadBack) {
    // Equal samples share a run of at most 10000, so 25001 of them make runs of 10000, 10000 and
    // 5001. The different sample after them gets a run of its own.
    std::vector<json> samples(25001, json::array({0, 0, 0, 1, 2, json::array()}));
    samples.push_back(json::array({1, 1, 0, 1, 2, json::array()}));
    const json runs = InputLog::_rle(samples);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0][0], 10000);
    EXPECT_EQ(runs[1][0], 10000);
    EXPECT_EQ(runs[2][0], 5001);
    EXPECT_EQ(runs[3][0], 1);
    EXPECT_EQ(InputLog::_unrle(runs), samples);
}

TEST(InputLog, MalformedRunsAreSkippedAndLongRunsCut) {
    const json s = json::array({0, 0, 0, 0, 0, json::array()});
    // Only the first and last entries count. A negative, textual or fractional length is skipped,
    // as is an entry that is no pair, and 20000 is cut to the 10000 a run may have. That leaves
    // 10003 samples.
    const json runs = json::array({json::array({3, s}), json::array({-2, s}), json::array({"4", s}), 5,
                                   json::array({2.5, s}), json::array({20000, s})});
    EXPECT_EQ(InputLog::_unrle(runs).size(), 3u + 10000u);
    EXPECT_TRUE(InputLog::_unrle(json::object()).empty());
}

// A short log of runs must not expand past what a log may hold: in samples,
// nor in the memory large samples take.
TEST(InputLog, ExpansionIsBoundedInSamplesAndMemory) {
    const json small = json::array({0, 0, 0, 0, 0, json::array()});
    json big = json::array();
    for (int i = 0; i < 400; ++i) big.push_back(i);
    // The bound below is built from the measured size rather than a fixed number of bytes, so it
    // holds whatever size a JSON value has on the platform.
    const size_t per_big = InputLog::sample_bytes(big);
    ASSERT_GT(per_big, 400u * sizeof(json));
    // With big samples the memory bound is reached after 100 of them, long before the 25000
    // samples.
    const InputLog::Bounds bounds{25000, 100 * per_big};
    // Each entry is one run of the greatest length, so a log of very few entries asks for tens of
    // thousands of samples.
    const auto repeated = [](const json& sample, size_t runs) {
        json out = json::array();
        for (size_t i = 0; i < runs; ++i) out.push_back(json::array({InputLog::MAX_RUN, sample}));
        return out;
    };
    // Written without runs, to show that the memory bound also applies to a log that does not
    // expand at all: 100 of its 150 samples are read.
    json plain = json::array();
    for (int i = 0; i < 150; ++i) plain.push_back(big);
    struct Case {
        const char* name;
        json log;
        size_t expected;
        bool stops;
    };
    const Case cases[] = {
        {"runs within the bounds", repeated(small, 2), 20000, false},
        {"runs past the most samples", repeated(small, 3), 25000, true},
        {"large samples past the memory bound", repeated(big, 1), 100, true},
        {"a plain log of large samples", plain, 100, true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message from an earlier one cannot satisfy this
        // check.
        LogCapture capture;
        EXPECT_EQ(InputLog::read_log(c.log, bounds).size(), c.expected) << c.name;
        EXPECT_EQ(capture.contains("Input log: stops after"), c.stops) << c.name;
    }
    // The defaults: about 10 million samples of runs in a few kilobytes stop
    // at the most a log holds, well inside the memory bound.
    LogCapture capture;
    EXPECT_EQ(InputLog::_unrle(repeated(json::array(), 1000)).size(), InputLog::MAX_SAMPLES);
    EXPECT_TRUE(capture.contains("the most a log holds"));
    // For ordinary small samples the count is the limit that applies first, and the memory bound
    // matters only for larger ones.
    EXPECT_LT(InputLog::MAX_SAMPLES * InputLog::sample_bytes(small), InputLog::MAX_DECODED_BYTES);
}

}  // namespace qel
