// A match the lobby's match process runs, as the root assembles it: the
// process reports nothing itself, yet the result it sends is judged with
// the deciding turn closed, so what that turn did counts.

#include <gtest/gtest.h>

#include <memory>

#include "AssembledRig.h"
#include "app/NullPorts.h"
#include "progression/Achievements.h"
#include "progression/AchievementsLog.h"
#include "units/Player.h"

namespace qel {
namespace {

using nlohmann::json;

class TwoNamedPeers : public NullConnection {
public:
    bool open() const override { return true; }
    json roster() const override {
        return json::parse(R"([{"peer": 1, "name": "alice"}, {"peer": 2, "name": "bob"}])");
    }
};

TEST(ServerRunMatch, TheResultCountsTheDecidingTurn) {
    test::install_content();
    MatchNeeds needs;
    needs.connection = std::make_shared<TwoNamedPeers>();
    needs.lobby = std::make_shared<NullMatchLobby>();
    AssembledMatch made = MatchAssembly::build(MatchKind::MATCH_HOST, std::move(needs));
    test::MatchRig rig(json{{"players", 2}, {"sim_seed", 4}, {"turn_time", 0}}, test::flat_land(960, 480, 400), {},
                       [&made] { return std::move(made.game); });
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    g.lockstep_session().set_online(true);
    g.seating().set_peers({{0, 1}, {1, 2}});
    Achievements::set_catalogue(
        {{{"id", 7}, {"name", "Green"}, {"points", 5}, {"by", "game"}, {"rule", "nature_damage"}, {"goal", 50}}});
    g.drain_events();
    auto log = std::dynamic_pointer_cast<Achievements::Log>(g.ports().ach_log);
    ASSERT_TRUE(log) << "the match host keeps the achievements' log";
    ASSERT_TRUE(log->turn_open());
    ASSERT_EQ(log->turn_player, 0);
    // The deciding turn: a nature cast, and the other seat falls to it.
    Spell nature;
    nature.spell_id = 86;
    log->cast(0, nature);
    const int start_hp = g.state().players[1]->hp;
    g.state().players[1]->hp = 0;
    g._check_win_condition(true);
    ASSERT_TRUE(g.state().game_over);
    g.drain_events();
    EXPECT_FALSE(log->turn_open());
    const json rows = g.result_report()["players"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["best"], json({{"7", start_hp}}));
    EXPECT_EQ(rows[0]["earned"], json({7}));
    Achievements::set_catalogue({});
}

}  // namespace
}  // namespace qel
