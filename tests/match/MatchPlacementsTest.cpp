// The controller's click modes and dispatch rows for casts that stay in the
// arena or are aimed by a click, over the combat side's rules.

#include <gtest/gtest.h>

#include "MatchRig.h"
#include "combat/UnitRef.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "combat/MinionBehavior.h"
#include "core/BehaviorRegistry.h"
#include "match/MatchCombat.h"
#include "units/Creature.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::MatchRig;

struct Rig {
    // The match is already built by the member initialisers, but it enters the tree only in
    // start(), so the content folder and the reset catalogue are in place before start-up runs.
    Rig()
        : rig(json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}, test::flat_land(960, 480, 400), {},
              test::assembled(&c)) {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
        started = rig.start();
        // start() returns once the match has begun, which need not be seat 0's turn. These frames
        // run on until seat 0 may move, because the tests act as that seat; 400 ticks are under
        // seven seconds of match time.
        for (int i = 0; i < 400 && started; ++i) {
            if (rig.game->current_player_index() == 0 && rig.game->turn_phase() == TurnPhase::MOVE) break;
            rig.tick();
        }
    }
    // The content source is shared by the whole process, so it is dropped here along with the
    // cached spells rather than carried into the next test.
    ~Rig() {
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
    Game& g() { return *rig.game; }
    Player& me() { return *rig.game->player(0); }
    // Must stay declared before `rig`: building the rig writes the combat side through &c, and
    // members are initialised in declaration order. It also outlives the rig on the way out.
    std::shared_ptr<MatchCombat> c;
    MatchRig rig;
    bool started = false;
};

SpellPtr record(const char* path) { return SpellLoader::fetch(path); }

TEST(MatchPlacements, ATargetedPickIsPaidOnlyByTheClickThatMoves) {
    Rig r;
    ASSERT_TRUE(r.started);
    Game& g = r.g();
    SpellPtr blink = record("Spells/Book of Void/Spells/blink");
    ASSERT_TRUE(blink);
    g.set_picked_spell(blink);
    g.set_click_mode(Game::TARGETED);
    // The phase is set by hand, so the RESOLVE seen further down can only come from the click that
    // lands.
    g.turns().set_phase(TurnPhase::AIM);
    // A copy taken before the cast, since the successful click changes the player's position.
    const Vec2 start = r.me().position;
    // Far beyond Blink's reach: nothing happens, the mode stays open, nothing is paid.
    EXPECT_FALSE(r.c->execute_click_mode(g, Game::TARGETED, Vec2{start.x + 400.0f, start.y}));
    // The refused click still opened targeting, so the flag is up while the cooldown stays at
    // zero.
    EXPECT_TRUE(r.c->combat().targeting._teleport_active);
    EXPECT_EQ(r.c->combat().seat_tables.cooldown_left(0, blink->resource_path), 0);
    // About 108 units away, up and to the right since y grows downwards, against 400 for the
    // refused click.
    const Vec2 feet{start.x + 100.0f, start.y - 40.0f};
    EXPECT_TRUE(r.c->execute_click_mode(g, Game::TARGETED, feet));
    EXPECT_FALSE(r.c->combat().targeting._teleport_active);
    EXPECT_NEAR(r.me().position.x, feet.x, 0.01);
    EXPECT_EQ(g.turn_phase(), TurnPhase::RESOLVE);
    // The phase moved on to RESOLVE, yet the caster keeps the turn after this spell.
    EXPECT_TRUE(g.turns().keeps_turn());
    EXPECT_EQ(r.c->combat().seat_tables.cooldown_left(0, blink->resource_path), blink->cooldown_turns);
}

TEST(MatchPlacements, TargetingClosedByTheControllerClosesUnpaid) {
    Rig r;
    ASSERT_TRUE(r.started);
    Game& g = r.g();
    g.set_picked_spell(record("Spells/Book of Arcane/Spells/arcane_gate"));
    ASSERT_TRUE(g.picked_spell());
    g.set_click_mode(Game::TARGETED);
    // A click in the arena's top left corner is refused, which leaves targeting open and marked
    // unpaid.
    EXPECT_FALSE(r.c->execute_click_mode(g, Game::TARGETED, Vec2{5.0f, 5.0f}));
    EXPECT_TRUE(r.c->combat().targeting._teleport_unpaid);
    g.set_click_mode(Game::NO_MODE);  // cancelled
    // No frame is ticked here, so one frame's reticle update is run by hand after the mode is
    // dropped; both flags are down after it.
    r.c->_update_targeting_reticles(g, 1.0 / 60.0);
    EXPECT_FALSE(r.c->combat().targeting._teleport_active);
    EXPECT_FALSE(r.c->combat().targeting._teleport_unpaid);
}

TEST(MatchPlacements, TheDispatchRowsReachTheirExecutors) {
    Rig r;
    ASSERT_TRUE(r.started);
    Game& g = r.g();
    // A following shield.
    g.set_picked_spell(record("Spells/Book of Storm/Spells/wind_shield"));
    ASSERT_TRUE(g.picked_spell());
    r.c->_spawn_projectile(g, r.me().position, Vec2{1.0f, 0.0f}, 0.0, 0);
    EXPECT_EQ(r.c->last_route, 2);
    EXPECT_EQ(r.c->combat().deflectors.active_deflectors.size(), 1u);
    EXPECT_FALSE(r.c->placement_state().empty());
    // A teleport that reached the dispatch opens paid targeting.
    auto tele = std::make_shared<Spell>(*record("Spells/Book of Arcane/Spells/arcane_gate"));
    g.set_picked_spell(tele);
    // Calls the dispatch directly, with no click before it. The same spell opened by a click is
    // marked unpaid, while this way in leaves that mark down.
    r.c->_spawn_projectile(g, r.me().position, Vec2{1.0f, 0.0f}, 0.0, 0);
    EXPECT_EQ(r.c->last_route, 16);
    EXPECT_EQ(g.click_mode(), Game::TARGETED);
    EXPECT_TRUE(r.c->combat().targeting._teleport_active);
    EXPECT_FALSE(r.c->combat().targeting._teleport_unpaid);
    EXPECT_EQ(g.hud().phase_label(), "TELEPORT (Click to teleport, Right-click to cancel)");
}

TEST(MatchPlacements, AWallClickOutsideTheRingPlacesNothingAndInsideStandsOnTheGround) {
    Rig r;
    ASSERT_TRUE(r.started);
    Game& g = r.g();
    SpellPtr wall = std::make_shared<Spell>(*record("Spells/Book of Overlight/Spells/halo"));
    g.set_picked_spell(wall);
    g.set_click_mode(Game::WALL);
    // Sets the ring by hand. The first click lies about 316 units from the player and is refused,
    // the second about 85 and is accepted.
    r.me().summon_radius = Combat::SUMMON_RANGE;
    const Vec2 p = r.me().position;
    EXPECT_FALSE(r.c->execute_click_mode(g, Game::WALL, Vec2{p.x + 300.0f, p.y - 100.0f}));
    EXPECT_TRUE(r.c->combat().deflectors.active_deflectors.empty());
    EXPECT_TRUE(r.c->execute_click_mode(g, Game::WALL, Vec2{p.x + 60.0f, p.y - 60.0f}));
    ASSERT_EQ(r.c->combat().deflectors.active_deflectors.size(), 1u);
    // The click was 60 above the player, but the wall drops to the land: solid pixels start at row
    // 400, so it stands on row 399.
    EXPECT_DOUBLE_EQ(r.c->combat().deflectors.active_deflectors[0]->position.y, 399.0);
    EXPECT_EQ(r.me().summon_radius, 0.0);
    EXPECT_EQ(g.turn_phase(), TurnPhase::RESOLVE);
}

TEST(MatchPlacements, TheSanctuaryRaisedByAClickCleansesEveryTick) {
    Rig r;
    ASSERT_TRUE(r.started);
    Game& g = r.g();
    SpellPtr shrine = record("Spells/Book of Nature/Spells/sanctuary");
    ASSERT_TRUE(shrine);
    g.set_picked_spell(shrine);
    g.set_click_mode(Game::TOWER);
    // The preview flag is read before any click, so the update that sets it is called directly.
    r.c->_update_targeting_reticles(g, 1.0 / 60.0);
    EXPECT_TRUE(r.me().tower_preview_valid);
    // Gives the cleanse something to strip; with an empty stack the last check would prove
    // nothing.
    r.me().add_shield(40);
    EXPECT_TRUE(r.c->execute_click_mode(g, Game::TOWER, r.me().position));
    EXPECT_TRUE(r.me().is_in_tower);
    EXPECT_EQ(r.me().sanctuary_turns_left, Player::SANCTUARY_CLEANSE_TURNS);
    r.c->_apply_sanctuary_cleanses(g);
    EXPECT_TRUE(r.me().shield_stack.empty());
}

// Counts its wake-ups, so the test can tell no call from one call.
class WokenBehavior : public MinionBehavior {
public:
    int woken = 0;
    void on_owner_turn_start() override { ++woken; }
};

TEST(MatchPlacements, ASummonGetsItsBehaviourAndItWakesAtItsOwnersTurn) {
    // Registered before the summon is made, under the same name the spell's behaviour script
    // carries below.
    BehaviorRegistry::add(BehaviorKind::MINION, "woken_in_match", [] { return std::make_unique<WokenBehavior>(); });
    Rig r;
    ASSERT_TRUE(r.started);
    Game& g = r.g();
    auto s = std::make_shared<Spell>();
    s->spell_name = "Minion";
    s->summon_creature = true;
    s->creature_type_id = 3;
    s->creature_hp = 30;
    s->creature_size = 32;
    s->creature_behavior_script.name = "woken_in_match";
    Creature* c = r.c->combat()._make_minion(s, 0, Point2{300, 350});
    ASSERT_TRUE(c);
    // The cast gives null for a behaviour of another type, and the assertion then stops the test
    // before the counter is read.
    auto* b = dynamic_cast<WokenBehavior*>(c->find_child("CreatureBehavior"));
    ASSERT_TRUE(b);
    // The minion belongs to seat 0, so seat 1's turn must leave the count at 0 and seat 0's must
    // raise it to exactly 1.
    r.c->_rearm_creature_behaviors(g, 1);
    EXPECT_EQ(b->woken, 0);
    r.c->_rearm_creature_behaviors(g, 0);
    EXPECT_EQ(b->woken, 1);
}

}  // namespace
}  // namespace qel
