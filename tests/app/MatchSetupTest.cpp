// A match's setup is one value: given whole at build (or before the match
// enters), settled by the start-up from the settings, and refused once the
// match is in a tree.

#include <optional>

#include <gtest/gtest.h>

#include "app/MatchAssembly.h"
#include "match/Game.h"
#include "match/MatchRig.h"
#include "platform/log/Log.h"
#include "rules/AssembledRig.h"

namespace qel {
namespace {

TEST(MatchSetup, TheSiteGivesItWholeAtBuildAndTheKindDecidesTheInputRecordOtherwise) {
    struct Case {
        MatchKind kind;
        std::optional<bool> site_records;
    };
    for (const Case& c : {Case{MatchKind::HEADLESS_BOTS, std::nullopt}, Case{MatchKind::WINDOW, std::nullopt},
                          Case{MatchKind::MATCH_HOST, std::nullopt}, Case{MatchKind::HEADLESS_BOTS, false},
                          Case{MatchKind::WINDOW, true}}) {
        MatchNeeds needs;
        if (c.site_records) {
            MatchSetup setup;
            setup.record_input = *c.site_records;
            setup.use_classic_hud = false;
            needs.setup = setup;
        }
        AssembledMatch m = MatchAssembly::build(c.kind, std::move(needs));
        const MatchSetup& got = m.game->setup();
        EXPECT_EQ(got.record_input, c.site_records.value_or(MatchProfile::of(c.kind).record_input));
        EXPECT_EQ(got.use_classic_hud, !c.site_records) << "the site's value, else the plain one";
    }
}

TEST(MatchSetup, OnceTheMatchHasEnteredAChangedSetupIsRefusedWithOneLineAndTheOldKept) {
    test::install_content();
    MatchNeeds needs;
    MatchSetup given;
    given.use_classic_hud = false;
    needs.setup = given;
    test::MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 4}}, test::flat_land(960, 480, 400), {},
                       test::assembled(nullptr, MatchKind::HEADLESS_BOTS, needs));
    // Before it enters, a change is taken whole.
    EXPECT_TRUE(change_setup(*rig.game, [](MatchSetup& s) { s.water_rise_per_round = 0; }));
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    // The start-up settled what the settings say and kept what the site gave.
    EXPECT_EQ(g.setup().sim_seed, 4);
    EXPECT_EQ(g.setup().settings.value("sim_seed", 0), 4);
    EXPECT_FALSE(g.setup().use_classic_hud);

    LogCapture log;
    EXPECT_FALSE(change_setup(g, [](MatchSetup& s) {
        s.sim_seed = 99;
        s.use_classic_hud = true;
        s.settings["sandbox"] = true;
    }));
    EXPECT_EQ(log.count(LogLevel::ERROR), 1u);
    EXPECT_TRUE(log.contains("setup"));
    EXPECT_EQ(g.setup().sim_seed, 4);
    EXPECT_FALSE(g.setup().use_classic_hud);
    EXPECT_FALSE(g.setup().settings.contains("sandbox"));
    // The match plays on with it.
    const int64_t frame = g.sim_frame();
    rig.tick(5);
    EXPECT_GT(g.sim_frame(), frame);
}

}  // namespace
}  // namespace qel
