#include <gtest/gtest.h>

#include "match/MatchRig.h"
#include "units/MoveScenarioTable.h"

namespace qel {

// The units' facade scenarios, driven by the match controller: its own
// tick, turn machine and sample path instead of the headless driver's.
TEST(GameFacadeScenarios, WalkingAsOnTheHeadlessDriver) {
    for (const test::FacadeMoveScenario& sc : test::facade_move_scenarios()) {
        SCOPED_TRACE(sc.name);
        test::MatchRig rig(nlohmann::json{{"sim_seed", 7}});
        ASSERT_TRUE(rig.start());
        ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
        Game& g = *rig.game;
        Player& p = *g.player(g.current_player_index());
        for (int i = 0; i < 600 && !(p.mover->on_ground && i > 2); ++i) rig.tick();
        ASSERT_TRUE(p.mover->on_ground);
        const double x0 = p.position.x;
        if (sc.before) sc.before(p);
        for (const auto& s : sc.samples) rig.script.push_back(s);
        rig.tick(static_cast<int>(sc.samples.size()));
        ASSERT_EQ(g.turn_phase(), TurnPhase::MOVE);
        sc.check(g, p, x0);
    }
}

}  // namespace qel
