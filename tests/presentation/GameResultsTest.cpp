// The results stage reads the finished match's awards: the rows as the
// awards give them (with the zombie-monkeys option passed on) and each
// statistic by seat; a match with no awards tracker answers nothing.

#include <gtest/gtest.h>

#include "app/MatchAssembly.h"
#include "match/Game.h"
#include "match/MatchSinks.h"
#include "presentation/GameResults.h"

namespace qel {
namespace {

struct FakeAwards : AwardsTable {
    mutable bool asked_monkeys = false;
    std::vector<AwardRow> rows(bool zombie_monkeys) const override {
        asked_monkeys = zombie_monkeys;
        return {AwardRow{3, "Sharpshooter", 1, 250}, AwardRow{9, "Survivor", 0, 7}};
    }
    std::vector<int> stat(const std::string& key) const override {
        if (key == "damage_dealt") return {40, 250};
        return {};
    }
};

TEST(GameResults, TheStageReadsTheMatchsAwardsAndStatistics) {
    Game g{MatchRules{}};
    // No match is played, on purpose: the stage reads a bare controller's awards.
    MatchAssembly::bind_controller_only(g);
    auto awards = std::make_shared<FakeAwards>();
    change_ports(g, [&](MatchPorts& p) { p.awards = awards; });
    change_setup(g, [](MatchSetup& s) {
        s.map_event_settings.enabled = true;
        s.map_event_settings.zombie_monkeys = true;
    });
    GameResults results(g);
    EXPECT_TRUE(awards->asked_monkeys);
    const auto rows = results.award_results();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].award, 3);
    EXPECT_EQ(rows[0].title, "Sharpshooter");
    EXPECT_EQ(rows[0].seat, 1);
    EXPECT_EQ(rows[0].value, 250);
    EXPECT_EQ(results.stat("damage_dealt"), (std::vector<int64_t>{40, 250}));
    EXPECT_TRUE(results.stat("no_such_stat").empty());
    change_ports(g, [](MatchPorts& p) { p.awards.reset(); });
    EXPECT_TRUE(GameResults(g).award_results().empty());
}

}  // namespace
}  // namespace qel
