// A clash draft of two computer seats in a headless match the root
// assembles: the bots pick on the time the match's frames run, so the draft
// ends and the first turn opens without any wall-clock wait.

#include <gtest/gtest.h>

#include "AssembledRig.h"
#include "match/MatchDraft.h"

namespace qel {
namespace {

using nlohmann::json;

TEST(HeadlessDraft, AClashDraftOfTwoBotsReachesItsEnd) {
    test::install_content();
    test::AssembledRig a(MatchKind::HEADLESS_BOTS,
                         json{{"players", 2}, {"sim_seed", 4}, {"draft", "clash"}, {"bots", json::array({0, 1})}});
    Game& g = a.game();
    // The shipped headless run has no wall clock of its own to wait on.
    change_ports(g, [&](MatchPorts& p) { p.wall_seconds = {}; });
    a.rig->enter();
    const bool opened = a.rig->driver.run_until(
        [&g] {
            return g.startup_failed || (g.draft().node() && g.draft().node()->is_done() && g.turns().number() >= 1);
        },
        20000);
    ASSERT_FALSE(g.startup_failed);
    ASSERT_TRUE(g.draft().node()) << "the match made no draft";
    EXPECT_TRUE(opened) << "the draft or the first turn never ended";
    ASSERT_EQ(g.player_loadouts.size(), 2u);
    // Sixteen picks, and the partners some spells bring free.
    for (const SpellList& book : g.player_loadouts) EXPECT_GE(book.size(), 16u);
}

}  // namespace
}  // namespace qel
