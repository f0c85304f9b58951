// A match's setup is one value: given whole at build (or before the match
// enters), settled by the start-up from the settings, and refused once the
// match is in a tree. What it keeps (the input log, the turn hashes) never
// changes the match it plays.

#include <optional>
#include <string>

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
                          Case{MatchKind::WINDOW, true}, Case{MatchKind::HEADLESS_BOTS_UNRECORDED, std::nullopt},
                          Case{MatchKind::HEADLESS_BOTS_UNRECORDED, true}}) {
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
        EXPECT_EQ(got.keep_turn_hashes, c.site_records || MatchProfile::of(c.kind).turn_hashes)
            << "a site's setup keeps them unless it says otherwise";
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

// A run read for its verdict alone (the client's headless match without a
// record to write) plays the same match as the kind that keeps its record,
// without the input log and the turn hashes.
TEST(MatchSetup, AnUnrecordedBotMatchPlaysTheSameMatchKeepingNeitherLogNorTurnHashes) {
    test::install_content();
    const nlohmann::json settings{{"players", 2}, {"bots", {0, 1}}, {"seed", 11}, {"turn_time", 0}, {"round_limit", 6}};
    struct Run {
        std::string verdict;
        size_t turn_hashes = 0;
        size_t samples = 0;
    };
    const auto play = [&settings](MatchKind kind) {
        test::AssembledRig a(kind, settings);
        EXPECT_TRUE(a.rig->start());
        for (int i = 0; i < 400000 && !a.game().state().game_over; ++i) a.rig->tick();
        EXPECT_TRUE(a.game().state().game_over);
        return Run{a.game().verdict().line(), a.game().play_log().turn_hashes().size(),
                   a.game().play_log().input_log().size()};
    };
    const Run kept = play(MatchKind::HEADLESS_BOTS);
    const Run unkept = play(MatchKind::HEADLESS_BOTS_UNRECORDED);
    EXPECT_EQ(unkept.verdict, kept.verdict) << "the same match to the last tick and bit";
    EXPECT_GT(kept.turn_hashes, 1u);
    EXPECT_GT(kept.samples, 0u);
    EXPECT_EQ(unkept.turn_hashes, 0u);
    EXPECT_EQ(unkept.samples, 0u);
}

}  // namespace
}  // namespace qel
