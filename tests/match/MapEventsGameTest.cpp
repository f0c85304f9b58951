/*
 * Calls MapEvents and DebrisPlacement by hand on a started match, to check settings, forecasts,
 * strikes and the debris layer. A strike test configures the events with an arena name, sets the
 * turn number, fires for a seat and ticks until the effect has run out. Turn numbers come from the
 * MatchRig's game, while shots go to a separate headless combat, and fire and tick take both. That
 * pair shares spell content installed for the test and dropped again afterwards, once the combat
 * is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../match/MatchRig.h"
#include "core/PixelTerrain.h"
#include "match/MapEvents.h"

namespace qel {
namespace {

using nlohmann::json;

TEST(MapEventsGame, SettingsOfTheWrongKindTakeTheirDefaults) {
    MapEvents e;
    // A string for a switch, a fraction for a switch and a word for a number: each is ignored
    // rather than converted, and the event still follows from the arena's name.
    e.configure(json{{"map_events", "yes"}, {"zombie_monkeys", 3.5}, {"arma_from", "soon"}}, "Rod'Or Areririd");
    EXPECT_TRUE(e.enabled);
    EXPECT_EQ(e.start_from, -1);
    EXPECT_EQ(e.event_name(), "monkey");
    // An integer is the right kind, but a negative one ends at -1, the same value as when the
    // setting is missing.
    e.configure(json{{"arma_from", -7}}, "Redur'o Dudizera");
    EXPECT_EQ(e.start_from, -1);
    e.configure(json{{"arma_from", 4}, {"map_events", false}}, "Nowhere");
    EXPECT_EQ(e.start_from, 4);
    EXPECT_FALSE(e.enabled);
    EXPECT_EQ(e.event_name(), "");
    // Settings that are no object count as none given. The switch is on again although the call
    // before turned it off, so a configure carries nothing over from the last one.
    e.configure(json::array({1, 2}), "Ashen Shrines");
    EXPECT_TRUE(e.enabled);
    EXPECT_FALSE(e.zombie_monkeys);
}

TEST(MapEventsGame, CountdownAndForecastFollowTheMatch) {
    test::MatchRig rig(json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    MapEvents e;
    e.configure(json::object(), "Redur'o Dudizera");
    // Without arma_from the start is turn 20; shared by two seats, that is ten rounds away.
    EXPECT_EQ(e.start_turn(g), 20);
    EXPECT_EQ(e.rounds_left(g), 10);
    EXPECT_FALSE(e.has_started(g));
    EXPECT_TRUE(e.active(g));
    g.turns().set_number(19);
    const auto list = e.next_strikes(g);
    ASSERT_EQ(list.size(), 1u);  // turn 20 strikes, turn 21 is off the period
    EXPECT_EQ(list[0].turn, 20);
    // The strike is one turn ahead, so it falls to the seat that is not at turn now: 0 gives 1,
    // and 1 gives 0.
    EXPECT_EQ(list[0].player, (g.turns().seat() + 1) % 2);
    const int w = g.pixel_terrain()->width;
    // The strike stands 128 in from the left or the right edge; the test accepts either side.
    EXPECT_TRUE(list[0].x == 128.0 || list[0].x == w - 128.0);
    g.spectating().set_replaying(true);
    EXPECT_TRUE(e.next_strikes(g).empty());
    EXPECT_FALSE(e.active(g));
    g.spectating().set_replaying(false);
    MapEvents none;
    none.configure(json::object(), "Grassy Hills");
    EXPECT_TRUE(none.next_strikes(g).empty());
    EXPECT_EQ(none.throws_pending(), 0);
    EXPECT_FALSE(none.volcano_erupting());
}

}  // namespace
}  // namespace qel

#include "match/DebrisPlacement.h"

namespace qel {
namespace {

TEST(MapEventsGame, TwoPictureLoadsLeaveOneDebrisLayer) {
    test::MatchRig rig(nlohmann::json{{"sim_seed", 4}});
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    rig.reg.current_map_data = nlohmann::json{{"classic_type", 10}, {"seed", 99}};
    DebrisNode* first = DebrisPlacement::place(g);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->z_index(), 28);
    EXPECT_TRUE(first->is_in_group("hold_scenery"));
    // Read before the second placing: only one layer is left after it, so `first` may no longer
    // point at a living node.
    const size_t pieces = first->debris.pieces.size();
    DebrisNode* second = DebrisPlacement::place(g);
    ASSERT_NE(second, nullptr);
    int count = 0;
    // Counted by name over the children, since a find_child would also succeed with two layers
    // present.
    for (const auto& c : g.children())
        if (c->name() == DebrisNode::NAME) ++count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(second->debris.pieces.size(), pieces);
    // A map type without debris must also take away the layer of the map before, not just return
    // null.
    rig.reg.current_map_data = nlohmann::json{{"classic_type", 3}};
    EXPECT_EQ(DebrisPlacement::place(g), nullptr);
    EXPECT_EQ(g.find_child(DebrisNode::NAME), nullptr);
}

}  // namespace
}  // namespace qel

#include <filesystem>

#include "support/CombatMatch.h"
#include "combat/Silhouette.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"

namespace qel {
namespace {

// The controller's turn numbers with a headless combat's shots.
struct EventsRig {
    EventsRig() : rig(nlohmann::json{{"sim_seed", 4}}) {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
        combat = std::make_unique<CombatMatch>(test::flat_land(960, 480, 400), 4, MatchRules{});
        combat->add_player(Vec2{200.0f, 0.0f});
        combat->add_player(Vec2{700.0f, 0.0f});
    }
    ~EventsRig() {
        // The combat goes first, while the spell content and caches it was built with are still
        // there. Left to the member's own destruction, it would go after this body had cleared
        // them.
        combat.reset();
        Silhouette::clear_caches();
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
    test::MatchRig rig;
    std::unique_ptr<CombatMatch> combat;
};

TEST(MapEventsGame, VolcanoArenaErupts) {
    EventsRig r;
    ASSERT_TRUE(r.rig.start());
    Game& g = *r.rig.game;
    MapEvents e;
    // With arma_from 0 the strikes are open from the start, so small turn numbers can be used
    // below.
    e.configure(nlohmann::json{{"arma_from", 0}}, "Redur'o Dudizera");
    g.turns().set_number(1);
    EXPECT_FALSE(e.fire(g, r.combat->combat(), 0));  // off the period
    g.turns().set_number(5);
    EXPECT_FALSE(e.fire(g, r.combat->combat(), 9));  // outside the seats
    EXPECT_TRUE(e.fire(g, r.combat->combat(), 1));
    EXPECT_EQ(e.volcano_count(), 1u);
    EXPECT_TRUE(e.volcano_erupting());
    // Sixty ticks outlast the eruption but not the volcano: it stands until its owner, the seat
    // given to fire, is removed.
    for (int t = 0; t < 60; ++t) e.tick(g, r.combat->combat());
    EXPECT_FALSE(e.volcano_erupting());
    e.remove_volcanos_for_owner(1);
    EXPECT_EQ(e.volcano_count(), 0u);
}

TEST(MapEventsGame, SmokeRainHoldsTheOpeningUntilTheThirdBomb) {
    EventsRig r;
    ASSERT_TRUE(r.rig.start());
    Game& g = *r.rig.game;
    MapEvents e;
    e.configure(nlohmann::json{{"arma_from", 0}}, "Ashen Shrines");
    g.turns().set_number(3);
    EXPECT_TRUE(e.fire(g, r.combat->combat(), 0));
    EXPECT_EQ(e.flock_count(), 1u);
    // The whole flock counts as one pending throw, not one for each bomb.
    EXPECT_EQ(e.throws_pending(), 1);
    int ticks = 0;
    // The bound of 5000 turns a flock that never finishes into a failed check instead of a hang.
    while (e.throws_pending() > 0 && ticks < 5000) {
        e.tick(g, r.combat->combat());
        ++ticks;
    }
    EXPECT_EQ(e.throws_pending(), 0);
    EXPECT_LT(ticks, 5000);
}

}  // namespace
}  // namespace qel

#include "combat/Projectile.h"

namespace qel {
namespace {

TEST(MapEventsGame, LauncherRisesAndAimsAtADrawnPointWithoutImps) {
    EventsRig r;
    ASSERT_TRUE(r.rig.start());
    Game& g = *r.rig.game;
    MapEvents e;
    e.configure(nlohmann::json{{"arma_from", 0}}, "Arcane Crystals");
    g.turns().set_number(2);
    const size_t before = r.combat->combat().active_projectiles.size();
    ASSERT_TRUE(e.fire(g, r.combat->combat(), 0));
    ASSERT_EQ(r.combat->combat().active_projectiles.size(), before + 1);
    // Borrowed from the combat's list, and good here because no tick runs before the last check.
    const Projectile* p = r.combat->combat().active_projectiles.back().get();
    ASSERT_NE(p, nullptr);
    // Straight up, as y grows downwards.
    EXPECT_EQ(p->vel_y, -32.0);
    EXPECT_EQ(p->vel_x, 0.0);
    EXPECT_GE(p->homing_target_pos.x, 128.0);
}

TEST(MapEventsGame, AFlockCountsAsCarryingUntilItsLastBombIsGone) {
    EventsRig r;
    ASSERT_TRUE(r.rig.start());
    Game& g = *r.rig.game;
    MapEvents e;
    e.configure(nlohmann::json{{"arma_from", 0}}, "Ashen Shrines");
    ASSERT_NE(e.icon_spell(), nullptr);
    EXPECT_EQ(e.carrying_flock(), nullptr);
    g.turns().set_number(3);
    ASSERT_TRUE(e.fire(g, r.combat->combat(), 0));
    ASSERT_NE(e.carrying_flock(), nullptr);
    int ticks = 0;
    while (e.carrying_flock() && ticks < 5000) {
        // Asked for again on each pass, because a tick can end the carrying and then there is no
        // flock to return.
        const RavenFlock* f = e.carrying_flock();
        EXPECT_TRUE(std::find(f->carrying.begin(), f->carrying.end(), true) != f->carrying.end());
        e.tick(g, r.combat->combat());
        ++ticks;
    }
    EXPECT_LT(ticks, 5000);
    EXPECT_EQ(e.throws_pending(), 0) << "the last bomb let go ends the carrying";
    EXPECT_EQ(e.flock_count(), 1u) << "the empty flock still flies away";
    MapEvents plain;
    plain.configure(nlohmann::json::object(), "No Such Arena");
    EXPECT_EQ(plain.icon_spell(), nullptr);
}

}  // namespace
}  // namespace qel
