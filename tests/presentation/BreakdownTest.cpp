// The breakdown table: shown rows and sections, best marks, the awards row,
// the summary line and the grouped numbers; and the receiving cover.

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "presentation/MatchBreakdown.h"
#include "presentation/ReceivingScreen.h"

namespace qel {
namespace {

// Supplies results without a match. A counter that was not set gives an empty list, so the table
// has to cope with seats that have no value.
class FakeTracker : public ResultsSource {
public:
    // The transparent comparison lets find() take a string_view without building a string.
    std::map<std::string, std::vector<int64_t>, std::less<>> stats;
    std::vector<AwardRow> rows;
    std::vector<AwardRow> award_results() const override { return rows; }
    std::vector<int64_t> stat(std::string_view key) const override {
        auto it = stats.find(key);
        return it == stats.end() ? std::vector<int64_t>{} : it->second;
    }
};

const std::vector<MatchBreakdown::Seat> TWO = {{0, "Ann", Color(1, 0, 0)}, {1, "Bo", Color(0, 1, 0)}};

std::vector<std::string> labels(const MatchBreakdown::Section& s) {
    std::vector<std::string> out;
    for (const auto& r : s.rows) out.push_back(r.label);
    return out;
}

TEST(BreakdownTest, NumbersAreGroupedByThreesIncludingTheExtremes) {
    // The sign must not count as a digit when grouping. INT64_MIN is the hard case: its positive
    // value does not fit in int64_t, so simply negating it would overflow.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1500000, "1,500,000"},
        {-1500, "-1,500"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(MatchBreakdown::_num(v), text) << v;
}

TEST(BreakdownTest, SummaryShowsTheWinnerTurnsAndLength) {
    // The last argument counts ticks, 60 to the second: 185 * 60 ticks are 185 seconds, shown as
    // 3:05. The escaped bytes are a middle dot in UTF-8.
    EXPECT_EQ(MatchBreakdown::summary("Ann", false, 12, 185 * 60),
              "Winner: Ann   \xC2\xB7   12 turns   \xC2\xB7   3:05");
    // 59 * 60 + 59 ticks are one short of a minute, and the rest is dropped, not rounded up. A
    // negative length shows as 0:00.
    EXPECT_EQ(MatchBreakdown::summary("", true, 3, 59 * 60 + 59), "Draw game   \xC2\xB7   3 turns   \xC2\xB7   0:59");
    EXPECT_EQ(MatchBreakdown::summary("", true, 0, -5), "Draw game   \xC2\xB7   0 turns   \xC2\xB7   0:00");
}

TEST(BreakdownTest, EmptySectionsGoAndAlwaysRowsStay) {
    FakeTracker t;
    // The tracker is empty, so the five rows that remain are those shown even when all their
    // values are zero.
    const auto table = MatchBreakdown::build_table(TWO, 0, t, 4, 600);
    ASSERT_EQ(table.sections.size(), 1u) << "Minions and Movement are left out";
    EXPECT_EQ(table.sections[0].head, "COMBAT");
    EXPECT_EQ(labels(table.sections[0]),
              (std::vector<std::string>{"Damage dealt", "Best single turn", "Kills", "Hits landed", "Times sunk"}));
    for (const auto& r : table.sections[0].rows)
        for (const auto& c : r.cells) EXPECT_FALSE(c.best) << "an all-zero row marks nobody";
    EXPECT_TRUE(table.awards.empty()) << "no award won: no awards row";

    t.stats["jumps"] = {0, 3};
    t.stats["healing_done"] = {7};  // short counter: the missing seat reads 0
    const auto more = MatchBreakdown::build_table(TWO, 0, t, 4, 600);
    ASSERT_EQ(more.sections.size(), 2u);
    EXPECT_EQ(more.sections[1].head, "MOVEMENT");
    EXPECT_EQ(labels(more.sections[1]), (std::vector<std::string>{"Jumps"}));
    // Once it has a value, the row takes its place between "Best single turn" and "Kills", which
    // moves the later rows down by one.
    EXPECT_EQ(more.sections[0].rows[2].label, "Healing done");
    EXPECT_EQ(more.sections[0].rows[2].cells[1].text, "0");
}

TEST(BreakdownTest, TiesAreBothMarkedAndTimesSunkMarksNobody) {
    FakeTracker t;
    // Seats 0 and 1 share the highest value, 40, and both are marked.
    t.stats["damage_dealt"] = {40, 40, 10};
    t.stats["times_sunk"] = {0, 2, 5};
    t.stats["kills"] = {-1, -2, 0};
    const std::vector<MatchBreakdown::Seat> three = {{0, "A", {}}, {1, "B", {}}, {2, "C", {}}};
    const auto table = MatchBreakdown::build_table(three, -1, t, 1, 0);
    const auto& rows = table.sections[0].rows;
    EXPECT_TRUE(rows[0].cells[0].best);
    EXPECT_TRUE(rows[0].cells[1].best);
    EXPECT_FALSE(rows[0].cells[2].best);
    for (const auto& c : rows.back().cells) EXPECT_FALSE(c.best) << "fewer sinkings are not marked";
    // Kills: the best is 0, which is never marked.
    for (const auto& c : rows[2].cells) EXPECT_FALSE(c.best);
    EXPECT_EQ(rows[2].cells[1].text, "-2");
}

TEST(BreakdownTest, AwardsGatherBySeatAndRowsForUnknownSeatsAreLeftOut) {
    FakeTracker t;
    // The third field is the seat. Seat 9 is not in TWO, so "Ghost" is dropped. Seat 1 has two
    // awards, which keep the order in which the tracker gave them.
    t.rows = {{0, "Sharpshooter", 1, 5}, {3, "Survivor", 1, 1}, {4, "Ghost", 9, 1}, {5, "Brute", 0, 2}};
    const auto table = MatchBreakdown::build_table(TWO, 1, t, 1, 0);
    ASSERT_EQ(table.awards.size(), 2u);
    EXPECT_EQ(table.awards[0], (std::vector<std::string>{"Brute"}));
    EXPECT_EQ(table.awards[1], (std::vector<std::string>{"Sharpshooter", "Survivor"}));
}

// The factor is the height divided by 1080, kept within 0.75 and 1.6: 540 gives 0.5 and is raised
// to 0.75, while 4000 gives about 3.7 and is cut to 1.6.
TEST(BreakdownTest, SizeFactorIsClamped) {
    EXPECT_DOUBLE_EQ(MatchBreakdown::size_factor(540), 0.75);
    EXPECT_DOUBLE_EQ(MatchBreakdown::size_factor(1080), 1.0);
    EXPECT_DOUBLE_EQ(MatchBreakdown::size_factor(4000), 1.6);
    EXPECT_DOUBLE_EQ(MatchBreakdown::size_factor(0), 0.75);
}

TEST(ReceivingTest, PercentIsClampedAndComputedWithoutOverflow) {
    EXPECT_EQ(ReceivingScreen::percent_of(0, 0), 0) << "a history of 0 ticks shows 0";
    EXPECT_EQ(ReceivingScreen::percent_of(50, 200), 25);
    // Multiplying by 100 first would overflow int64_t. INT64_MAX is odd, so its half is rounded
    // down and the share lies just below 50 percent, which is cut to 49.
    EXPECT_EQ(ReceivingScreen::percent_of(INT64_MAX / 2, INT64_MAX), 49);
    EXPECT_EQ(ReceivingScreen::percent_of(int64_t{1} << 40, int64_t{1} << 41), 50);
    EXPECT_EQ(ReceivingScreen::percent_of(300, 200), 100);
    ReceivingScreen s;
    s.set_percent(42);
    EXPECT_EQ(s.text(), "Receiving game: 42%");
    s.set_percent(-7);
    EXPECT_EQ(s.percent(), 0);
    s.set_percent(1000);
    EXPECT_EQ(s.text(), "Receiving game: 100%");
    // The text's size counts twice: (1280 - 2 * 101) / 2 = 539 and (720 - 2 * 20) / 2 = 340.
    EXPECT_EQ(ReceivingScreen::centred({1280, 720}, {101, 20}), Vector2(539, 340));
}

}  // namespace
}  // namespace qel
