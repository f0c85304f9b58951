// The tally on a real headless match: the turn snapshot by unit identity
// and the tower record.

#include <gtest/gtest.h>

#include "match/MatchRig.h"
#include "progression/AchievementsLog.h"
#include "progression/Awards.h"
#include "progression/MatchProgression.h"
#include "units/Player.h"

namespace qel {
namespace {

using nlohmann::json;

struct TalliedMatch {
    test::MatchRig rig{json{{"sim_seed", 4}}, test::flat_land(960, 480, 400),
                       [](Game& g) { MatchProgression::attach(g); }};
    Achievements::Log& log() { return *std::dynamic_pointer_cast<Achievements::Log>(rig.game->ach_log); }
};

TEST(AchievementTallyInMatch, AttachedAndFedByTheMatch) {
    TalliedMatch m;
    ASSERT_TRUE(m.rig.start());
    EXPECT_EQ(m.log().game, m.rig.game);
    ASSERT_NE(std::dynamic_pointer_cast<Awards>(m.rig.game->awards), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Awards>(m.rig.game->awards)->players, 2);
    EXPECT_TRUE(m.log().turn_open());
    EXPECT_EQ(m.log().turn_player, 0);
    m.rig.tick(5);
    EXPECT_EQ(m.log().highest.size(), 2u);  // heights of both wendrels
}

TEST(AchievementTallyInMatch, AWendrelThatDiedLosesItsWholeStartHealth) {
    TalliedMatch m;
    ASSERT_TRUE(m.rig.start());
    Game& g = *m.rig.game;
    Achievements::Log& log = m.log();
    Spell nature;
    nature.spell_id = 86;  // a Nature spell: its turn best is the loss of every unit
    g.players[1]->hp = 180;
    log.turn_start(0, 10);
    log.cast(0, nature);
    // Hurt for 30, then declared dead with its body still standing.
    g.players[1]->hp = 150;
    g.player_dead_v[1] = true;
    g.players[0]->hp -= 5;
    log.turn_end();
    EXPECT_EQ(log.best_of(0, "nature_damage"), 180 + 5);
}

TEST(AchievementTallyInMatch, LeavingTheTowerBreaksTheRecordForGood) {
    TalliedMatch m;
    ASSERT_TRUE(m.rig.start());
    Game& g = *m.rig.game;
    Achievements::Log& log = m.log();
    const auto turn = [&](bool in_tower) {
        g.players[0]->is_in_tower = in_tower;
        log.turn_start(0, log.turn + 1);
        log.turn_end();
    };
    g.players[0]->is_in_tower = false;
    log.turn_end();  // the match's own first turn
    turn(true);
    EXPECT_EQ(log.tower[0].turns, 1);
    EXPECT_FALSE(log.tower[0].broken);
    turn(false);
    EXPECT_TRUE(log.tower[0].broken);
    for (int i = 0; i < 6; ++i) turn(true);
    EXPECT_EQ(log.tower[0].turns, 7);
    EXPECT_TRUE(log.tower[0].broken);
    // Never in a tower: no record to break.
    EXPECT_FALSE(log.tower[1].broken);
}

}  // namespace
}  // namespace qel
