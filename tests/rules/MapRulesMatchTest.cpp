// The arena's own pieces in matches the root assembles: the shrines'
// drifting debris and the event volcanoes the computer players keep away from.

#include <gtest/gtest.h>

#include <algorithm>

#include "AssembledRig.h"
#include "bot/BotHazards.h"
#include "match/DebrisPlacement.h"
#include "match/MapEvents.h"

namespace qel {
namespace {

using nlohmann::json;

TEST(ArenaPieces, OnlyTheShrinesDriftTheirDebris) {
    // The second map is the counter-case: debris drifting on every map would fail there.
    for (const char* map : {"Ashen Shrines", "Grassy Hills"}) {
        SCOPED_TRACE(map);
        test::AssembledRig a(MatchKind::WINDOW, json{{"players", 2}, {"sim_seed", 4}, {"map", map}});
        // The map is chosen in the registry as well as in the settings, and before the start, when
        // the arena's pieces are made.
        a.rig->reg.select_map(map);
        ASSERT_TRUE(a.rig->start());
        EXPECT_EQ(a.game().find_child(DebrisNode::NAME) != nullptr, std::string(map) == "Ashen Shrines");
    }
}

TEST(ArenaPieces, AnEventVolcanoIsABotsHazard) {
    test::install_content();
    test::AssembledRig a(MatchKind::HEADLESS_BOTS,
                         json{{"players", 2}, {"sim_seed", 4}, {"map", "Redur'o Dudizera"}, {"arma_from", 0}});
    ASSERT_TRUE(a.rig->start());
    Game& g = a.game();
    // The map events belong to GameCombat, not to the interface combat() returns; a failed cast
    // gives null and stops the test at the next line.
    const auto* combat = dynamic_cast<const GameCombat*>(&a.combat().combat());
    ASSERT_TRUE(combat && combat->map_events);
    const MapEvents& events = *combat->map_events;
    // The strike needs some ticks to raise its volcano; the bound ends the wait if none comes.
    for (int i = 0; i < 600 && events.standing_volcanoes().empty(); ++i) a.rig->tick();
    const std::vector<EventPoint> volcanoes = events.standing_volcanoes();
    ASSERT_FALSE(volcanoes.empty()) << "the first turn's strike raised no volcano";
    const std::vector<BotHazards::Hazard> hazards = BotHazards::list(g);
    const bool listed = std::any_of(hazards.begin(), hazards.end(), [&](const BotHazards::Hazard& h) {
        // No tick runs between the two lists, so the positions can be compared exactly.
        return h.x == volcanoes.front().x && h.reach == 260.0;
    });
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace qel
