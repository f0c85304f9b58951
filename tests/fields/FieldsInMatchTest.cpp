// Fields in a real match: the controller's turn openings reach the entities
// (which live with the shots, outside the scene tree), and the looks-only
// step of an idle freeze moves only their pictures.

#include <gtest/gtest.h>

#include <memory>

#include "FieldsFixture.h"
#include "fields/ChokeCloud.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"

namespace qel::test {
namespace {

using json = nlohmann::json;

TEST(FieldsInMatch, AChokeCloudBitesTheSeatWhoseTurnOpensAndAFreezeOnlyAgesItsPicture) {
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(json{{"sim_seed", 4}, {"players", 2}, {"turn_time", 0}}, flat_land(960, 480, 400), [&](Game& g) {
        combat = std::make_shared<MatchCombat>(g);
        g.services = combat;
    });
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    ASSERT_EQ(rig.game->current_player_index(), 0);
    Player& other = *rig.game->player(1);
    auto gas = std::make_unique<ChokeCloud>();
    gas->place(Point2::of(other.position));
    ChokeCloud* cloud = add_field(combat->combat(), std::move(gas));
    const int hp = other.hp;
    rig.script.push_back(with_command("skip"));
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    ASSERT_EQ(rig.game->current_player_index(), 1);
    EXPECT_EQ(hp - other.hp, ChokeCloud::DAMAGE) << "one bite at the opening of the seat in the cloud";
    // An idle freeze hands its looks-only step to the fields: the cloud's
    // picture ages, the match's state does not move.
    const int64_t state = rig.game->full_state_hash();
    const double age = cloud->_age;
    rig.game->services->hold_visuals(*rig.game, 0.5);
    EXPECT_DOUBLE_EQ(cloud->_age, age + 0.5);
    EXPECT_EQ(rig.game->full_state_hash(), state);
}

}  // namespace
}  // namespace qel::test
