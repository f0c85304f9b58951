// Fields in a real match: the controller's turn openings reach the entities
// (which live with the shots, outside the scene tree), and the looks-only
// step of an idle freeze moves only their pictures.

#include <gtest/gtest.h>

#include <memory>

#include "FieldsFixture.h"
#include "fields/ChokeCloud.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "spells/GroupHooks.h"

namespace qel::test {
namespace {

using json = nlohmann::json;

TEST(FieldsInMatch, AChokeCloudBitesTheSeatWhoseTurnOpensAndAFreezeOnlyAgesItsPicture) {
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(json{{"sim_seed", 4}, {"players", 2}, {"turn_time", 0}}, flat_land(960, 480, 400), {},
                 test::assembled(&combat));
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
    rig.game->ports().services->hold_visuals(*rig.game, 0.5);
    EXPECT_DOUBLE_EQ(cloud->_age, age + 0.5);
    EXPECT_EQ(rig.game->full_state_hash(), state);
}

// The shots' relays hang under shots in the container, outside the tree,
// where the groups never reach: the match hands them the turn openings and
// the freezes' looks-only steps itself, in the container's order, skipping
// whatever an earlier call freed.
TEST(FieldsInMatch, TurnOpeningsAndFreezesReachTheHooksUnderShots) {
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(json{{"sim_seed", 4}, {"players", 2}, {"turn_time", 0}}, flat_land(960, 480, 400), {},
                 test::assembled(&combat));
    ASSERT_TRUE(rig.start());
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    Combat& c = combat->combat();
    std::vector<std::pair<int, int>> openings;
    std::vector<std::pair<int, double>> holds;
    Projectile* first = still_shot(c, Point2{100, 100});
    Projectile* second = still_shot(c, Point2{200, 100});
    Projectile* third = still_shot(c, Point2{300, 100});
    // Hung where they are, and no shot the turn waits for.
    for (Projectile* p : {first, second, third}) p->static_frozen = true;
    c.active_projectiles.clear();
    Node* doomed = nullptr;
    first->add(std::make_unique<TurnStartHook>([&](int seat) {
        openings.emplace_back(1, seat);
        if (doomed) doomed->free_now();
    }));
    doomed = second->add(std::make_unique<TurnStartHook>([&](int seat) { openings.emplace_back(2, seat); }));
    third->add(std::make_unique<TurnStartHook>([&](int seat) { openings.emplace_back(3, seat); }));
    third->add(std::make_unique<HoldHook>([&](double dt) { holds.emplace_back(3, dt); }));
    rig.script.push_back(with_command("skip"));
    ASSERT_GT(rig.until(TurnPhase::MOVE), 0);
    ASSERT_EQ(rig.game->current_player_index(), 1);
    EXPECT_EQ(openings, (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}})) << "in order; the freed hook is skipped";
    rig.game->ports().services->hold_visuals(*rig.game, 0.25);
    EXPECT_EQ(holds, (std::vector<std::pair<int, double>>{{3, 0.25}}));
}

}  // namespace
}  // namespace qel::test
