// What a cast leaves, run by the match controller: the dispatch rows of the
// lasting rules on the real records, their ageing at the match's own turn
// openings and ends, the per-tick rules at the controller's pace (rain, dark
// defences, chain hops), flight and its undoing, planting, and the tables in
// the full state hash and the watcher's snapshot.

#include <gtest/gtest.h>

#include <cmath>

#include "MatchRig.h"
#include "combat/UnitRef.h"
#include "core/DetMath.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "combat/Projectile.h"
#include "match/SeedPreviewNode.h"
#include "units/MinionMaker.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::MatchRig;
using test::with_command;

// The Duel in this file does not install the content itself, so a test calls this before it builds
// one or fetches a record.
void use_content() {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
}

SpellPtr record(const std::string& path) { return SpellLoader::fetch(path); }

const std::string STORM_BOOK = "Spells/Book of Storm/Spells/";
const std::string UNDERDARK_BOOK = "Spells/Book of Undardark/Spells/";

// Looks before it ticks, so a seat already in MOVE costs no tick, and gives up with false after
// the limit.
bool turn_of(MatchRig& rig, int seat, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (rig.game->current_player_index() == seat && rig.game->turn_phase() == TurnPhase::MOVE) return true;
        rig.tick();
    }
    return false;
}

// A duel on the flat arena, run to seat 0's first MOVE.
struct Duel {
    // Declared before rig because the rig's constructor takes its address and members are built in
    // this order.
    std::shared_ptr<MatchCombat> c;
    MatchRig rig;
    Duel()
        : rig(json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}, test::flat_land(960, 480, 400), {},
              test::assembled(&c, MatchKind::WINDOW)) {}
    bool ready() { return rig.start() && turn_of(rig, 0, 400); }
    Game& g() { return *rig.game; }
    Combat& combat() { return c->combat(); }
    // The dispatch of a cast of the record by seat 0 toward the other wendrel.
    void cast(const SpellPtr& spell) {
        // The dispatch takes its spell from the match's picked spell, so this comes first. Picking
        // is bypassed: a cooldown that would refuse a pick is not asked, which is how tests cast
        // twice in one turn.
        g().set_picked_spell(spell);
        Player* me = g().player(0);
        c->_spawn_projectile(g(), me->position, DetMath::make(1.0, 0.0), 600.0, 0);
    }
    // One idle tick whose sample points at (x, y).
    void point_at(int x, int y) {
        rig.script.push_back(json::array({0, 0, 0, x, y, json::array()}));
        rig.tick(1);
    }
    // Skips turns until the seat's turn has opened `n` more times.
    bool openings_of(int seat, int n) {
        // One round is the seat's own skip, the other seat's opening, its skip, and the seat's
        // next opening. When the other seat is already moving, the first skip is left out, or it
        // would be queued for the wrong turn. The seat must not have to act in between; 1 - seat
        // works for two players only.
        for (int i = 0; i < n; ++i) {
            if (g().current_player_index() == seat) rig.script.push_back(with_command("skip"));
            const int other = 1 - seat;
            if (!turn_of(rig, other, 800)) return false;
            rig.script.push_back(with_command("skip"));
            if (!turn_of(rig, seat, 800)) return false;
        }
        return true;
    }
};

TEST(MatchLasting, RealRecordsTakeTheirRowsAndLeaveTheirTables) {
    use_content();
    // The records come with the content. When they are absent the test is skipped instead of
    // failing on a null spell.
    if (!record(STORM_BOOK + "storm_shield")) GTEST_SKIP() << "no spell records in this run";
    struct Case {
        std::string path;
        int route;
        int auras, storms;
        bool rain;
        int cooldown;  // turns on seat 0 after the cast
    };
    // Each row gives the state straight after the cast, with no tick in between, so a cooldown
    // shows its full length. Plague bomb and chain lightning both take the plain shot's route 27
    // and leave no aura or storm yet; what they do belongs to the blast.
    const std::vector<Case> cases = {
        {UNDERDARK_BOOK + "aura_of_decay", 3, 1, 0, false, 4},
        {STORM_BOOK + "storm_shield", 3, 1, 0, false, 5},
        // Its aura comes with the blast: a plain shot first.
        {UNDERDARK_BOOK + "plague_bomb", 27, 0, 0, false, 1},
        {"Spells/Book of Seas/Spells/downpour", 21, 0, 0, true, 3},
        {STORM_BOOK + "storm", 22, 0, 1, false, 6},
        {STORM_BOOK + "chain_lightning", 27, 0, 0, false, 0},
    };
    // A duel for each row: tables and cooldowns left by one cast would add to the next one's
    // counts.
    for (const Case& k : cases) {
        Duel d;
        ASSERT_TRUE(d.ready()) << k.path;
        const SpellPtr spell = record(k.path);
        ASSERT_TRUE(spell) << k.path;
        // The aura and the storm take their place from the pointer, so the sample has to be read
        // before the cast.
        d.point_at(500, 300);
        d.cast(spell);
        Combat& c = d.combat();
        EXPECT_EQ(d.c->last_route, k.route) << k.path;
        EXPECT_EQ(c.damage_auras.active_damage_auras.size(), static_cast<size_t>(k.auras)) << k.path;
        EXPECT_EQ(c.storms.active_storms.size(), static_cast<size_t>(k.storms)) << k.path;
        EXPECT_EQ(d.c->rain_falling(d.g()), k.rain) << k.path;
        EXPECT_EQ(c.seat_tables.cooldown_left(0, spell->resource_path), k.cooldown) << k.path;
        // The two answers must agree: a cooldown of 0, as chain lightning has, means not cooling
        // down.
        EXPECT_EQ(d.c->is_cooling_down(d.g(), 0, *spell), k.cooldown > 0) << k.path;
    }
}

TEST(MatchLasting, AnAuraAtThePointerStandsThereAndAStormKeepsItsTurnsOwed) {
    use_content();
    if (!record(STORM_BOOK + "storm")) GTEST_SKIP() << "no spell records in this run";
    Duel d;
    ASSERT_TRUE(d.ready());
    d.point_at(500, 300);
    d.cast(record(UNDERDARK_BOOK + "aura_of_decay"));
    // A reference into the table, so it is read out before the next cast can touch the table.
    const auto& aura = d.combat().damage_auras.active_damage_auras.at(0);
    EXPECT_TRUE(aura.has_centre);
    EXPECT_DOUBLE_EQ(aura.centre.x, 500.0);
    EXPECT_DOUBLE_EQ(aura.centre.y, 300.0);
    d.cast(record(STORM_BOOK + "storm"));
    const auto& storm = d.combat().storms.active_storms.at(0);
    // The cast itself already runs the first burst, and this is what remains owed after it.
    EXPECT_EQ(storm.turns_left, 4);
    EXPECT_DOUBLE_EQ(storm.target_x, 500.0);
    EXPECT_GE(d.combat().live_shots(), 1u) << "the first burst's emitter";
}

TEST(MatchLasting, ACooldownRefusesThePickUntilTheSeatsTurnsHaveRunItDown) {
    use_content();
    const SpellPtr shield = record(STORM_BOOK + "storm_shield");
    if (!shield) GTEST_SKIP() << "no spell records in this run";
    Duel d;
    ASSERT_TRUE(d.ready());
    d.cast(shield);
    ASSERT_EQ(d.combat().seat_tables.cooldown_left(0, shield->resource_path), 5);
    // Each end of seat 0's turn counts it down; seat 1's do not.
    ASSERT_TRUE(d.openings_of(0, 1));
    EXPECT_EQ(d.combat().seat_tables.cooldown_left(0, shield->resource_path), 4);
    // Tried in seat 0's own MOVE phase with 4 turns left, so the cooldown is what stands in the
    // way and not the phase or the seat.
    EXPECT_FALSE(d.g().picks().on_spell_selected(shield)) << "a pick on cooldown is refused";
    // Four more ends of the seat's own turn: 5 - 1 - 4 = 0.
    ASSERT_TRUE(d.openings_of(0, 4));
    EXPECT_EQ(d.combat().seat_tables.cooldown_left(0, shield->resource_path), 0);
    EXPECT_FALSE(d.c->is_cooling_down(d.g(), 0, *shield));
}

TEST(MatchLasting, AStormShieldAgesAtItsOwnersOpeningsAndEndsAtTheFifth) {
    use_content();
    const SpellPtr shield = record(STORM_BOOK + "storm_shield");
    if (!shield) GTEST_SKIP() << "no spell records in this run";
    Duel d;
    ASSERT_TRUE(d.ready());
    d.cast(shield);
    // Refers to the live table, so the loop sees the ageing and the removal without fetching it
    // again.
    auto& auras = d.combat().damage_auras.active_damage_auras;
    ASSERT_EQ(auras.size(), 1u);
    // The age goes up by one at each opening of the owner, 1 to 4, and the aura stays. The fifth
    // opening removes it instead of showing a 5, so the last check is made on an empty table.
    for (int opening = 1; opening <= 4; ++opening) {
        ASSERT_TRUE(d.openings_of(0, 1));
        ASSERT_EQ(auras.size(), 1u) << opening;
        EXPECT_EQ(auras[0].shield_turns, opening);
        EXPECT_EQ(auras[0].zaps, 0);
    }
    ASSERT_TRUE(d.openings_of(0, 1));
    EXPECT_TRUE(auras.empty());
}

TEST(MatchLasting, RainDropsOnEveryNinthTickAndTheFirePhaseWaitsForTheShower) {
    use_content();
    const SpellPtr rain = record("Spells/Book of Seas/Spells/downpour");
    if (!rain) GTEST_SKIP() << "no spell records in this run";
    Duel d;
    ASSERT_TRUE(d.ready());
    d.cast(rain);
    ASSERT_TRUE(d.c->rain_falling(d.g()));
    int ticks = 0;
    // The cap of 400 only keeps a shower that never ends from hanging the run; the expected length
    // is well below it.
    while (d.c->rain_falling(d.g()) && ticks < 400) {
        d.rig.tick();
        ++ticks;
        // Checked on the final tick as well: the phase may not move on in the same tick in which
        // the shower ends.
        EXPECT_EQ(d.g().turn_phase(), TurnPhase::FIRE) << ticks;
        if (ticks == 8) {
            EXPECT_EQ(d.combat().persistent.rain_drops, 0);
        } else if (ticks == 9) {
            EXPECT_EQ(d.combat().persistent.rain_drops, 1);
        }
    }
    // Drops fall on ticks 9, 18 and so on up to 180, which makes 180 / 9 = 20 drops. One more tick
    // finds nothing left to drop and ends the rain, hence 181.
    EXPECT_EQ(ticks, 181);
    EXPECT_EQ(d.combat().persistent.rain_drops, 20);
}

TEST(MatchLasting, DarkDefencesDrainOnFourOfTheFirstFiveTicksAndEnd) {
    use_content();
    const SpellPtr pact = record(UNDERDARK_BOOK + "dark_pact");
    if (!pact) GTEST_SKIP() << "no spell records in this run";
    Duel d;
    ASSERT_TRUE(d.ready());
    auto minion = std::make_shared<Spell>();
    minion->spell_name = "Drained";
    minion->summon_creature = true;
    minion->creature_type_id = 3;
    minion->creature_hp = 30;
    minion->creature_size = 24;
    // Three minions of seat 0 with 30 hp each, far more than the few steps can drain, so the
    // defence ends by its own clock and not for want of minions.
    for (float x : {150.0f, 200.0f, 250.0f}) ASSERT_TRUE(d.combat()._make_minion(minion, 0, Point2{x, 370.0}));
    Player* me = d.g().player(0);
    // 10 short of full. Three steps of 3 leave 1 missing, and the fourth step can only fill that
    // 1, so the same run also shows the cap at MAX_HP.
    me->hp = me->MAX_HP - 10;
    d.cast(pact);
    EXPECT_EQ(d.c->last_route, 6);
    EXPECT_TRUE(d.combat().dark_defences.has(0));
    // The first of these four ticks takes no step, so four ticks give three steps. The fifth tick
    // brings the fourth and last one.
    d.rig.tick(4);
    EXPECT_EQ(me->hp, me->MAX_HP - 1) << "steps on ticks 2 to 4: 3 + 3 + 3";
    d.rig.tick(1);
    EXPECT_EQ(me->hp, me->MAX_HP);
    // No step on the sixth tick; the seventh drains nothing and ends it.
    d.rig.tick(1);
    // The entry outlives its last step by one tick. Whoever asks whether a seat has dark defences
    // still gets a yes here.
    EXPECT_TRUE(d.combat().dark_defences.has(0));
    d.rig.tick(1);
    EXPECT_FALSE(d.combat().dark_defences.has(0));
}

TEST(MatchLasting, ChainHopsDeferredInATickRunBeforeTheNextOne) {
    use_content();
    const SpellPtr chain = record(STORM_BOOK + "chain_lightning");
    if (!chain) GTEST_SKIP() << "no spell records in this run";
    Duel d;
    ASSERT_TRUE(d.ready());
    Player* b = d.g().player(1);
    auto minion = std::make_shared<Spell>();
    minion->spell_name = "Struck";
    minion->summon_creature = true;
    minion->creature_type_id = 3;
    minion->creature_hp = 40;
    minion->creature_size = 24;
    // Puts the minion on the side facing the middle of the 960 px arena, so it stands on the land
    // wherever the seed placed the wendrel.
    const double side = b->position.x > 480.0 ? -60.0 : 60.0;
    Creature* m = d.combat()._make_minion(minion, 1, Point2{b->position.x + side, b->position.y});
    ASSERT_TRUE(m);
    // These two assertions set the scene for the second hop: the minion is within the chain's
    // radius and nearer to the struck wendrel than seat 0's is, so it must be the next target.
    ASSERT_LT(DetMath::dist(m->position, b->position), chain->chain_radius);
    ASSERT_GT(DetMath::dist(d.g().player(0)->position, b->position), DetMath::dist(m->position, b->position));
    const int b_hp = b->hp;
    // The blast lands on seat 1's wendrel: the first hop strikes it at once,
    // the second, deferred, leaps to the nearest unit not yet struck.
    ChainLightning& cl = d.combat().chain_lightning;
    // Calls the explosion's handler directly, without flying a shot, so the hop damages do not
    // depend on where a projectile would have landed.
    cl._on_chain_lightning_exploded(Point2::of(b->position), chain);
    ASSERT_EQ(cl.hop_damages.size(), 1u);
    EXPECT_EQ(cl.hop_damages[0], 14);
    EXPECT_EQ(b->hp, b_hp - 14);
    // Still untouched: the second hop is queued within the call and runs with the next tick.
    EXPECT_EQ(m->creature_hp, 40);
    d.rig.tick(1);
    ASSERT_EQ(cl.hop_damages.size(), 2u);
    EXPECT_EQ(cl.hop_damages[1], 9);
    // 40 - 9 = 31: the second hop strikes with its own smaller damage and not with the first one's
    // 14.
    EXPECT_EQ(m->creature_hp, 31);
    // The single 0 stands for an empty queue. A hop left over would change the hash between ticks.
    EXPECT_EQ(cl.hash_entries(), std::vector<int64_t>{0}) << "no hop outlives its tick";
}

TEST(MatchLasting, FlightLetsTheTurnGoOnAndCancelFlightCoolsItForTheTurn) {
    use_content();
    const SpellPtr flight = Loadout::by_id(Game::FLIGHT_ID);
    const SpellPtr cancel = Loadout::by_id(Game::CANCEL_FLIGHT_ID);
    if (!flight || !cancel) GTEST_SKIP() << "no spell catalogue in this run";
    Duel d;
    ASSERT_TRUE(d.ready());
    Game& g = d.g();
    // The seat's book holds Flight (the bar turns it into Cancel Flight while flying).
    if (g.state().player_loadouts.size() < 1) g.state().player_loadouts.resize(1);
    // The seat's loadout is written by hand, because picking Cancel Flight further down depends on
    // the seat holding Flight.
    g.state().player_loadouts[0] = SpellList{flight, Loadout::by_id(0)};
    // The state a player would have reached by picking and aiming is set up by hand in this order,
    // and cast_confirmed then runs the cast through the ordinary path instead of the test's
    // shortcut.
    g.set_picked_spell(flight);
    g.set_click_mode(Game::CONFIRM);
    g.turns().set_phase(TurnPhase::AIM);
    g.picks().cast_confirmed();
    Player* me = g.player(0);
    EXPECT_TRUE(me->flight_active);
    // Flight ends its cast in RESOLVE like others do, but the next MOVE belongs to the same seat.
    EXPECT_EQ(g.turn_phase(), TurnPhase::RESOLVE);
    EXPECT_EQ(d.combat().seat_tables.cooldown_left(0, flight->resource_path), 3);
    ASSERT_GT(d.rig.until(TurnPhase::MOVE, 200), 0);
    EXPECT_EQ(g.current_player_index(), 0) << "the seat moves again";
    // Cancel Flight needs no aiming: the pick alone ends the flight, sets the cooldown and moves
    // the match to RESOLVE.
    EXPECT_TRUE(g.picks().on_spell_selected(cancel));
    EXPECT_FALSE(me->flight_active);
    EXPECT_EQ(g.picked_spell(), cancel);
    // Flight stood at 3 after its cast. Cancelling puts the short value in place of that, so the
    // seat does not wait out the long one.
    EXPECT_EQ(d.combat().seat_tables.cooldown_left(0, flight->resource_path), 1) << "written directly";
    EXPECT_EQ(g.turn_phase(), TurnPhase::RESOLVE);
    ASSERT_GT(d.rig.until(TurnPhase::MOVE, 200), 0);
    EXPECT_EQ(g.current_player_index(), 0);
}

TEST(MatchLasting, APlantedSeedIsATreeThatDecaysAtItsOwnersOpenings) {
    use_content();
    const SpellPtr seed = record("Spells/Book of Nature/Spells/plant_seed");
    if (!seed) GTEST_SKIP() << "no spell records in this run";
    Duel d;
    ASSERT_TRUE(d.ready());
    Game& g = d.g();
    // Picking a seed does not lead to aiming; it puts the match into a click mode in which the
    // next click names a place.
    ASSERT_TRUE(g.picks().on_spell_selected(seed));
    ASSERT_EQ(g.click_mode(), Game::SEED);
    // The preview follows the view's pointer and is brought up to date in a tick, so the pointer
    // is set first.
    g.set_view_pointer(Vec2{480.0f, 399.0f});
    d.rig.tick(1);
    EXPECT_TRUE(d.c->seed_preview.visible) << "placing shows the preview";
    auto* look = dynamic_cast<SeedPreviewNode*>(g.find_child(SeedPreviewNode::NAME));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->z_index(), SeedPreviewNode::LAYER);
    ASSERT_TRUE(look->update_drawing());
    ASSERT_EQ(look->commands().size(), 1u) << "the ghost tree at the pointer";
    // Under the water floor is refused; on the ground it plants.
    EXPECT_FALSE(d.c->execute_click_mode(g, Game::SEED, Vec2{480.0f, 479.0f}));
    // A refused place keeps the click mode, so the player can try another spot without picking
    // again, and nothing is spent.
    EXPECT_EQ(g.click_mode(), Game::SEED);
    const size_t before = g.state().creatures.size();
    ASSERT_TRUE(d.c->execute_click_mode(g, Game::SEED, Vec2{480.0f, 399.0f}));
    ASSERT_EQ(g.state().creatures.size(), before + 1);
    // The new tree is at the back of the list because creatures are appended, which the size check
    // just above confirms.
    Creature* tree = g.state().creatures.back();
    EXPECT_EQ(tree->creature_type_id, Combat::PLANTED_TREE_TYPE);
    EXPECT_EQ(tree->decay_per_turn, 10);
    EXPECT_EQ(d.combat().seat_tables.cooldown_left(0, seed->resource_path), 3);
    const int hp = tree->creature_hp;
    // A tracked reference, since turns pass before the tree is looked at again and a raw pointer
    // would dangle if it had been removed.
    ObjectRef<Creature> kept(tree);
    ASSERT_TRUE(d.openings_of(0, 1));
    ASSERT_TRUE(kept.get());
    // Exactly one decay of 10 for one opening of the owner, although the other seat's turn also
    // opened in between.
    EXPECT_EQ(kept.get()->creature_hp, hp - 10);
    d.rig.tick(1);
    EXPECT_FALSE(d.c->seed_preview.visible);
    // The drawing is kept between frames. Asking for a redraw makes the node build its commands
    // again, and with the preview hidden that gives none.
    look->queue_redraw();
    ASSERT_TRUE(look->update_drawing());
    EXPECT_EQ(look->commands().size(), 0u);
}

TEST(MatchLasting, SummonedMinionsDecayByTheirRecordAndLeaveAtZero) {
    use_content();
    Duel d;
    ASSERT_TRUE(d.ready());
    auto rotting = std::make_shared<Spell>();
    rotting->spell_name = "Rotting";
    rotting->summon_creature = true;
    rotting->creature_type_id = 3;
    rotting->creature_hp = 3;
    rotting->creature_size = 24;
    // More decay than health: 3 - 5 would be below zero, and the minion has to leave at its first
    // opening.
    rotting->creature_decay_per_turn = 5;
    Creature* m = MinionMaker::summon(d.g(), d.g(), rotting, 0, Vec2{200.0f, 370.0f});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->decay_per_turn, 5);
    // Kept as a tracked reference, because the minion is expected to be gone when it is next
    // looked at.
    ObjectRef<Creature> kept(m);
    ASSERT_TRUE(d.openings_of(0, 1));
    // Holds both when the creature is already freed and when it still exists with no health, so
    // the check does not depend on the moment of freeing.
    EXPECT_FALSE(kept.get() && kept.get()->creature_hp > 0) << "the decay left it at 0";
    // If the reference has emptied, this counts null entries, so it also shows that no hole was
    // left in the list.
    EXPECT_EQ(std::count(d.g().state().creatures.begin(), d.g().state().creatures.end(), kept.get()), 0)
        << "and the next tick removed it";
}

TEST(MatchLasting, TheTablesJoinTheFullHashAndRestoreIntoAnotherMatch) {
    use_content();
    const SpellPtr shield = record(STORM_BOOK + "storm_shield");
    if (!shield) GTEST_SKIP() << "no spell records in this run";
    Duel a, b;
    ASSERT_TRUE(a.ready());
    ASSERT_TRUE(b.ready());
    // Both duels share seed and rules and ran the same ticks. Unless they start out equal, the
    // difference below would prove nothing about the cooldown.
    ASSERT_EQ(a.g().full_state_hash(), b.g().full_state_hash());
    a.combat().seat_tables._set_cooldown(1, *shield, 0);
    EXPECT_NE(a.g().full_state_hash(), b.g().full_state_hash()) << "a cooldown alone tells the matches apart";
    // The snapshot goes from a into b and must overwrite what b had. Afterwards b's cooldown,
    // lasting state and full hash are all compared with a's, so a table missing from the snapshot
    // but present in the hash would show.
    ASSERT_TRUE(b.c->restore_lasting(b.g(), a.c->lasting_snapshot(a.g())));
    EXPECT_EQ(b.combat().seat_tables.cooldown_left(1, shield->resource_path), 5);
    EXPECT_EQ(a.c->lasting_state(a.g()), b.c->lasting_state(b.g()));
    EXPECT_EQ(a.g().full_state_hash(), b.g().full_state_hash());
    // A record that is not a snapshot is refused and the tables stay.
    for (const json& bad : {json::array({1}), json{{"other", 1}}, json{{"seat_tables", "x"}}}) {
        // Three ways to be wrong: not an object, an object without the tables, and a table of the
        // wrong type. Each must be refused before anything is written, so the 5 restored above is
        // still there afterwards.
        EXPECT_FALSE(b.c->restore_lasting(b.g(), bad)) << bad.dump();
        EXPECT_EQ(b.combat().seat_tables.cooldown_left(1, shield->resource_path), 5) << bad.dump();
    }
}

TEST(MatchLasting, AFallenSeatTakesItsAurasAndStormsAlong) {
    use_content();
    const SpellPtr storm = record(STORM_BOOK + "storm");
    if (!storm) GTEST_SKIP() << "no spell records in this run";
    Duel d;
    ASSERT_TRUE(d.ready());
    Combat& c = d.combat();
    auto decay = std::make_shared<Spell>(*record(UNDERDARK_BOOK + "aura_of_decay"));
    // One aura for each seat, so the test shows both that the fallen seat's goes and that the
    // other's is left alone.
    c.damage_auras._plant_damage_aura(1, Point2{700.0, 380.0}, decay);
    c.damage_auras._plant_damage_aura(0, Point2{200.0, 380.0}, decay);
    // Written straight into the table for seat 1, since the helper's cast always acts for seat 0.
    c.storms.active_storms.push_back(Storms::Storm{1, storm, {}, 300.0, 3});
    Player* other = d.g().player(1);
    other->hp = 0;
    // The health alone removes nothing; the verdict finds the fallen seat, and its auras and
    // storms go within this call, before any tick.
    d.g().verdict().check(false);
    EXPECT_TRUE(d.g().player_dead(1));
    ASSERT_EQ(c.damage_auras.active_damage_auras.size(), 1u);
    EXPECT_EQ(c.damage_auras.active_damage_auras[0].owner_index, 0);
    EXPECT_TRUE(c.storms.active_storms.empty());
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(MatchLasting, AMineOrAReleasedEmitterLiesInTheWorldWithoutHoldingTheTurn) {
    use_content();
    const SpellPtr storm = record(STORM_BOOK + "storm");
    if (!storm) GTEST_SKIP() << "no spell records in this run";
    Duel d;
    ASSERT_TRUE(d.ready());
    d.point_at(500, 300);
    d.cast(storm);
    Combat& c = d.combat();
    ASSERT_EQ(c.storms.active_storms.size(), 1u);
    // The storm's table holds a reference to its emitter; the raw pointer taken here is used only
    // while the emitter stays in the world.
    Projectile* emitter = c.storms.active_storms[0].emitter.get();
    ASSERT_NE(emitter, nullptr);
    // The controller's count is of shots the turn has to wait for; live_shots below counts what
    // exists in the world. They part as soon as the emitter is released.
    EXPECT_EQ(d.c->live_projectiles(d.g()), 1u);
    // Its burst spent, the behaviour lets the turn go on while it waits.
    c.storms.release_persistent_emitter(emitter);
    EXPECT_EQ(d.c->live_projectiles(d.g()), 0u);
    EXPECT_EQ(c.live_shots(), 1u) << "it stays in the world";
    // The storm still has turns to serve, so its emitter must be kept although the turn no longer
    // waits for it.
    EXPECT_TRUE(c.storms.owes_emitter_a_turn(emitter));
    d.rig.tick(2);
    EXPECT_EQ(d.g().turn_phase(), TurnPhase::RESOLVE) << "nothing of the cast is left to wait for";
    // A shot that became a mine holds no later turn either.
    ASSERT_TRUE(turn_of(d.rig, 1, 800));
    // _spawn_single_projectile takes no spell, so the picked one is set before the call.
    d.g().set_picked_spell(Loadout::by_id(0));
    Projectile* p = c._spawn_single_projectile(Point2::of(d.g().player(1)->position), Point2{0.0, -1.0}, 300.0,
                                               UnitRef(d.g().player(1)), 1);
    ASSERT_NE(p, nullptr);
    // Calls the handler directly instead of waiting for a shot to settle. From then on the
    // projectile does not count as one the turn waits for.
    c._on_became_mine(p);
    EXPECT_EQ(d.c->live_projectiles(d.g()), 0u);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(MatchLasting, AnIdleFreezeAdvancesAnEffectsLookButNotItsClock) {
    use_content();
    Duel d;
    ASSERT_TRUE(d.ready());
    // A local record passed by reference. Three turns of life are enough that the effect cannot
    // run out within the few ticks below.
    Spell fire;
    fire.spell_name = "Embers";
    fire.persistent_effect_type = 1;
    fire.persistent_lifetime_turns = 3;
    fire.persistent_tick_rate = 0.5;
    d.combat().persistent._spawn_persistent_effect(Point2{100.0, 380.0}, fire, 0);
    d.g().hold().set_freeze_enabled(true);
    // Taken before the idle ticks, so the later comparison shows that the hold really began and
    // the rest of the test is not run on a moving match.
    const int64_t held = d.g().hold().held_ticks();
    d.rig.tick(20);
    ASSERT_GT(d.g().hold().held_ticks(), held) << "a still seat at rest freezes the match";
    const PersistentEffect& e = d.combat().persistent.persistent_effects.at(0);
    // The frame number proves that all five ticks below were frozen ones. Had a single one
    // advanced the match, the clock could have moved for a good reason.
    const int64_t frame = d.g().sim_frame();
    // Copied by value, since e refers to the live effect and would change along with it.
    const double clock = e.clock, shown = e.shown_time;
    d.rig.tick(5);
    ASSERT_EQ(d.g().sim_frame(), frame);
    EXPECT_EQ(e.clock, clock) << "the rule waits";
    EXPECT_GT(e.shown_time, shown) << "the look goes on";
}

}  // namespace
}  // namespace qel
