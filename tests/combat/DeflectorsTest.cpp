// Deflection shields and walls, terrain ring pieces and volcanoes on small
// arenas, with records made in code and the shipped ones.

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/DeflectionShield.h"
#include "core/BehaviorRegistry.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "core/Water.h"

namespace qel::test {
namespace {

// Zero damage_max leaves the contact trap out, so tests built on this record see bending alone.
// The Trap test below sets a damage to switch it on.
SpellPtr wall_record() {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Wall";
    s->is_deflection_shield = true;
    s->deflection_deploy_on_terrain = true;
    s->damage_max = 0;
    return s;
}

// The same shield, carried by its caster instead of being planted on the ground.
SpellPtr following_record() {
    auto s = wall_record();
    s->deflection_follows_caster = true;
    s->deflection_deploy_on_terrain = false;
    return s;
}

// Sets the velocity directly and lists the shot where the shields look for it. The shot moves when
// it is ticked, so in tests that call just the shield's step it stays where it was put.
Projectile* shot_at(Arena& a, Point2 at, double vx, double vy) {
    Projectile* p = a.combat()._make_projectile(at);
    p->vel_x = vx;
    p->vel_y = vy;
    a.combat().active_projectiles.emplace_back(p);
    return p;
}

// Builds a shield without the spawn call, so no turn is resolved. The list owns the entity through
// a pointer, so the returned reference survives growth of the list, but it ends when the entity is
// removed or pruned.
DeflectionShield& standard(Arena& a, const SpellPtr& s, const UnitRef& owner, int seat) {
    auto e = std::make_unique<DeflectionShield>();
    DeflectionShield& ref = *e;
    e->setup(s, owner, seat, a.combat());
    a.combat().deflectors.active_deflectors.push_back(std::move(e));
    return ref;
}

// From row 400 the wall comes to rest one row above the first solid one: ground at 457 gives 456.
// Ground at 599 is 199 rows down and still found, giving 598. At 600, 200 rows down, the search
// gives up and the wall stays at 400.
TEST(Wall, DropsToTheFirstSolidRowWithinTwoHundredRows) {
    struct Case {
        int ground;
        Point2 expected;
    };
    for (const Case c : {Case{457, {300, 456}}, Case{600, {300, 400}}, Case{599, {300, 598}}}) {
        Arena a(ground_at(800, 700, c.ground));
        EXPECT_EQ(a.combat().deflectors.wall_deploy_point(Point2{300, 400}), c.expected) << c.ground;
    }
}

// Compare the following shield further down, where the same non-terminal flag does hand the turn
// back. The crater is checked four rows under the wall's point, well inside its radius of 10.
TEST(Wall, PlacementEndsTheTurnEvenForANonTerminalRecordAndDigsItsCrater) {
    Arena a(ground_at(800, 700, 457));
    Player& w = a.seat(100, 457);
    a.m.give_control(0);
    SpellPtr s = wall_record();
    s->is_non_terminal = true;
    s->deflection_terrain_destroy_radius = 10;
    a.m.spell = s;
    DeflectionEntity* e = a.combat()._execute_wall_placement(0, UnitRef(&w), Point2{300, 400});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->position, (Point2{300, 456}));
    EXPECT_EQ(a.m.resolves, 1);
    EXPECT_FALSE(a.combat().terrain()->is_solid(300, 460));
    EXPECT_EQ(a.combat().deflectors.active_deflectors.size(), 1u);
}

// The shot hangs 100 pixels straight above the wall. Each step takes 2 from its downward speed, so
// 3 becomes 1 and then -1, and adds a sideways push of 5/16. Once it points upward the third step
// must change nothing.
TEST(Wall, BendsAFallingShotOnItsAxisByTwoAndTheBiasEveryApproachingStep) {
    Arena a;
    Player& w = a.seat(100, 300);
    DeflectionShield& wall = standard(a, wall_record(), UnitRef(&w), 0);
    wall.deploy_on_terrain(Point2{400, 250}, 0);
    Projectile* p = shot_at(a, Point2{400, 150}, 0.0, 3.0);
    wall.step();
    EXPECT_DOUBLE_EQ(p->vel_y, 1.0);
    EXPECT_DOUBLE_EQ(p->vel_x, -5.0 / 16.0);
    wall.step();
    EXPECT_DOUBLE_EQ(p->vel_y, -1.0);
    // Now it moves away (still above): no more bending.
    p->vel_x = 0.0;
    wall.step();
    EXPECT_DOUBLE_EQ(p->vel_y, -1.0);
    EXPECT_DOUBLE_EQ(p->vel_x, 0.0);
}

// Each case places one shot relative to the wall at (400, 250). To be bent it has to be above the
// wall, closer to vertical than 45 degrees, approaching and within 256 pixels.
TEST(Wall, LeavesShotsLevelWithItBelowItOrFortyFiveDegreesOff) {
    Arena a;
    Player& w = a.seat(100, 300);
    DeflectionShield& wall = standard(a, wall_record(), UnitRef(&w), 0);
    wall.deploy_on_terrain(Point2{400, 250}, 0);
    struct Case {
        Point2 at;
        Point2 vel;
        bool bent;
    };
    const Case cases[] = {
        {{400, 250}, {0, 1}, false},   // at the point itself
        {{300, 250}, {1, 0}, false},   // level with it
        {{400, 300}, {0, -1}, false},  // below
        {{350, 200}, {1, 1}, false},   // exactly 45 degrees
        {{351, 200}, {1, 1}, true},    // just steeper
        {{400, 100}, {1, 0}, false},   // tangential: product 0
        {{400, 0}, {0, 1}, true},      // 250 px away, inside the reach
        {{400, -7}, {0, 1}, false},    // 257 px away
    };
    for (const Case& c : cases) {
        // The previous shot is removed and the list emptied, so that the step acts on the current
        // case alone. The wall itself is kept, since its age stays far below the limit over these
        // few steps.
        for (auto& e : a.combat().active_projectiles) e.get()->remove_silently();
        a.combat().active_projectiles.clear();
        Projectile* p = shot_at(a, c.at, c.vel.x, c.vel.y);
        wall.step();
        // Any change of velocity counts as a bend. The exact amounts are checked in the test
        // before this one.
        const bool bent = p->vel_x != c.vel.x || p->vel_y != c.vel.y;
        EXPECT_EQ(bent, c.bent) << c.at.x << "," << c.at.y;
    }
}

// The wall's age starts with its first bend and then grows on every step, with or without a shot
// to bend.
TEST(Wall, IsSpentTwoHundredFiftyCountsAfterItsFirstBendUntilItsOwnersTurn) {
    Arena a;
    Player& w = a.seat(100, 300);
    DeflectionShield& wall = standard(a, wall_record(), UnitRef(&w), 0);
    wall.deploy_on_terrain(Point2{400, 250}, 0);
    Projectile* p = shot_at(a, Point2{400, 150}, 0.0, 3.0);
    wall.step();
    EXPECT_EQ(wall._wall_age, 1);
    p->vel_x = 0.0;
    p->vel_y = -50.0;  // moving away: no bends, the wall ages by one per step
    // The first bend made the age 1, so 248 idle steps bring it to 249, and one more reaches the
    // limit of 250.
    for (int i = 0; i < 248; ++i) wall.step();
    EXPECT_EQ(wall._wall_age, 249);
    wall.step();
    EXPECT_EQ(wall._wall_age, 250);
    // An approaching shot now passes with its speed of 3 intact. The turn tick sets the age back
    // to 0, and the next step bends the shot from 3 to 1 again.
    p->vel_y = 3.0;
    wall.step();
    EXPECT_DOUBLE_EQ(p->vel_y, 3.0);
    wall.tick_turn();
    EXPECT_EQ(wall._wall_age, 0);
    wall.step();
    EXPECT_DOUBLE_EQ(p->vel_y, 1.0);
}

// The limit is inclusive: 32 pixels above the owner's centre, equal to owner_height, still bends,
// 33 does not. Both distances lie well inside the shield's radius, so height alone decides.
TEST(FollowingShield, BendsWithinTheOwnersFullHeightOnly) {
    for (const auto& [above, bent] : {std::pair{32.0, true}, std::pair{33.0, false}}) {
        Arena a;
        Player& w = a.seat(400, 300);
        DeflectionShield& s = standard(a, following_record(), UnitRef(&w), 0);
        EXPECT_DOUBLE_EQ(s.owner_height, 32.0);
        const Point2 c = UnitRef(&w).position();
        Projectile* p = shot_at(a, Point2{c.x + 1.0, c.y - above}, 0.0, 2.0);
        s.step();
        EXPECT_EQ(p->vel_y != 2.0, bent) << above;
    }
}

// Shots are handled in list order. Three charges serve the first three, and the fourth keeps its
// speed of 2 though it is just as reachable. Charges and bending come back with the next turn
// tick.
TEST(Shield, TheLastHitChargeSwitchesBendingOffForTheRestOfTheStep) {
    Arena a;
    Player& w = a.seat(400, 300);
    SpellPtr rec = following_record();
    // The shots come from the side, level with the owner, so the shield has to bend in every
    // direction for them to count.
    rec->deflection_omni = true;
    rec->deflection_hit_charges = 3;
    DeflectionShield& s = standard(a, rec, UnitRef(&w), 0);
    const Point2 c = UnitRef(&w).position();
    std::vector<Projectile*> shots;
    for (int i = 0; i < 4; ++i) shots.push_back(shot_at(a, Point2{c.x - 100.0 - i, c.y}, 2.0, 0.0));
    s.step();
    for (int i = 0; i < 3; ++i) EXPECT_NE(shots[static_cast<size_t>(i)]->vel_x, 2.0) << i;
    EXPECT_DOUBLE_EQ(shots[3]->vel_x, 2.0);
    EXPECT_FALSE(s.deflection_active);
    EXPECT_DOUBLE_EQ(s.opacity, DeflectionShield::DIMMED);
    s.tick_turn();
    EXPECT_EQ(s.hit_charges_remaining, 3);
    EXPECT_TRUE(s.deflection_active);
}

// The shot goes from 100.5 to 98.5 pixels away, past the radius of 100. If the shield stepped
// first, it would still see the shot outside and miss it in this frame.
TEST(Shield, StepsAfterTheShotsOfTheSameFrame) {
    // The shot starts just outside the reach and crosses into it in its own
    // step; the shield, stepping after it in the same frame, bends it there.
    // Both first step in the second frame (1/60 s a frame, 1/50 s a step).
    Arena a;
    Player& w = a.seat(400, 300);
    SpellPtr rec = following_record();
    rec->deflection_omni = true;
    rec->deflection_radius = 100.0;
    a.m.spell = rec;
    DeflectionEntity* e = a.combat()._spawn_deflection_shield(0, UnitRef(&w));
    ASSERT_TRUE(e);
    // The current spell is cleared so that the shot is not made from the shield's record.
    a.m.spell.reset();
    const Point2 c = UnitRef(&w).position();
    Projectile* p = a.combat()._spawn_single_projectile(Point2{c.x - 100.5, c.y}, Point2{1, 0}, 0.0, UnitRef{}, -1);
    ASSERT_TRUE(p);
    p->vel_x = 2.0;
    p->vel_y = 0.0;
    // One frame of 1/60 s is shorter than a step of 1/50 s, so nothing happens yet. After the
    // second frame 2/60 s has built up, enough for one step.
    a.combat().frame_step();
    EXPECT_DOUBLE_EQ(p->vel_x, 2.0);
    a.combat().frame_step();
    EXPECT_LT(p->vel_x, 1.0);
}

// The batch holds ten steps but the entity lives for three. Two of them bend, the third expires it
// before bending, and the time for the other seven stays in the accumulator. Without that stop, an
// expired shield would go on bending shots.
TEST(Shield, AStepTimedEntityStopsAtOnceWhenItExpiresInABatch) {
    Arena a;
    Player& w = a.seat(400, 300);
    SpellPtr rec = following_record();
    rec->deflection_omni = true;
    rec->deflection_duration_ticks = 3;
    DeflectionShield& s = standard(a, rec, UnitRef(&w), 0);
    const Point2 c = UnitRef(&w).position();
    // A speed of 10 keeps the shot approaching throughout, so the count of bends depends on the
    // number of steps and not on the shot turning round.
    shot_at(a, Point2{c.x - 100.0, c.y}, 10.0, 0.0);
    s.frame_step(0.2);  // ten steps' worth
    EXPECT_TRUE(s.expired);
    EXPECT_EQ(s.bends, 2);
    EXPECT_NEAR(s._accumulator, 0.2 - 3 * 0.02, 1e-12);
}

// The result for a unit on the right equals (1, -0.3) scaled to length one: divided by 1.044 it
// gives 0.958 and -0.287. With no distance between the two there is no side to choose, so the
// throw goes straight up.
TEST(Trap, ThrowsAwayFromTheEntityTiltedUp) {
    const Point2 right = DeflectionShield::trap_direction(Point2{110, 100}, Point2{100, 100});
    EXPECT_NEAR(right.x, 0.958, 0.001);
    EXPECT_NEAR(right.y, -0.287, 0.001);
    const Point2 on = DeflectionShield::trap_direction(Point2{100, 100}, Point2{100, 100});
    EXPECT_DOUBLE_EQ(on.x, 0.0);
    EXPECT_DOUBLE_EQ(on.y, -1.0);
}

// Two enemies are in range, the sinking one at exactly 45 pixels and another at 15. The trap looks
// at the first in seat order, so while that one sinks it does not fire at the other either.
TEST(Trap, HurtsTheFirstEnemyAtItsRadiusSparesASinkingOneAndStaysArmed) {
    Arena a;
    Player& owner = a.seat(100, 300);
    Player& sinking = a.seat(500, 300);
    Player& enemy = a.seat(560, 300);
    SpellPtr rec = wall_record();
    rec->damage_max = 50;
    rec->explosion_radius = 45.0;
    DeflectionShield& s = standard(a, rec, UnitRef(&owner), 0);
    EXPECT_EQ(s.contact_damage, 50);
    EXPECT_DOUBLE_EQ(s.contact_radius, 45.0);
    const Point2 sp = UnitRef(&sinking).position();
    // Placing the wall exactly one contact radius away shows that the edge counts as a touch.
    s.deploy_on_terrain(Point2{sp.x + 45.0, sp.y}, 0);
    sinking.sinking = true;
    const int before = enemy.hp;
    s.step();
    EXPECT_TRUE(s.contact_active);
    EXPECT_EQ(sinking.hp, before);
    sinking.sinking = false;
    s.step();
    EXPECT_FALSE(s.contact_active);
    EXPECT_EQ(sinking.hp, before - 50);
    // Firing also spends the wall: its age jumps to the limit, so it stops bending shots until its
    // owner's turn.
    EXPECT_EQ(s._wall_age, DeflectionShield::WALL_SPENT_AGE);
    EXPECT_EQ(enemy.hp, before);
}

// Waking seat 1 lowers the turns of its own shield from 2 to 1 and leaves seat 0's alone. After
// the removal s0 refers to a destroyed entity, so only s1 may be used.
TEST(Deflectors, OwnersDeathRemovesOnlyItsEntitiesAndWakingIsPerOwner) {
    Arena a;
    Player& p0 = a.seat(100, 300);
    Player& p1 = a.seat(600, 300);
    SpellPtr rec = following_record();
    rec->deflection_duration_turns = 2;
    DeflectionShield& s0 = standard(a, rec, UnitRef(&p0), 0);
    DeflectionShield& s1 = standard(a, rec, UnitRef(&p1), 1);
    a.combat()._reactivate_deflectors(1);
    EXPECT_EQ(s0.duration_turns, 2);
    EXPECT_EQ(s1.duration_turns, 1);
    a.combat()._remove_deflectors_for_owner(0);
    ASSERT_EQ(a.combat().deflectors.active_deflectors.size(), 1u);
    EXPECT_EQ(a.combat().deflectors.active_deflectors[0].get(), &s1);
    // The second waking uses up the last turn. The shield is then marked as expired but remains
    // listed until prune_placements drops it, which also ends the reference s1.
    a.combat()._reactivate_deflectors(1);
    EXPECT_TRUE(s1.expired);
    a.combat().prune_placements();
    EXPECT_TRUE(a.combat().deflectors.active_deflectors.empty());
}

// Setting health to zero is not enough by itself: check_win_condition processes the death, and the
// shield notices at its next step.
TEST(Deflectors, AnEntityWhoseOwnersWendrelDiedExpiresAtItsNextStep) {
    Arena a;
    Player& p0 = a.seat(100, 300);
    a.seat(600, 300);
    DeflectionShield& s = standard(a, following_record(), UnitRef(&p0), 0);
    p0.hp = 0;
    a.m.check_win_condition();
    s.step();
    EXPECT_TRUE(s.expired);
}

// An unknown script name must not lose the cast: a standard shield appears and the turn resolves
// once.
TEST(Deflectors, AnUnregisteredScriptGetsTheStandardShield) {
    Arena a;
    Player& w = a.seat(100, 300);
    SpellPtr rec = following_record();
    rec->deflection_entity_script.name = "no_such_entity";
    a.m.spell = rec;
    DeflectionEntity* e = a.combat()._spawn_deflection_shield(0, UnitRef(&w));
    EXPECT_TRUE(dynamic_cast<DeflectionShield*>(e));
    EXPECT_EQ(a.m.resolves, 1);
}

// Here the non-terminal flag is honoured, unlike in wall placement, which ends the turn
// regardless.
TEST(Deflectors, ANonTerminalFollowingShieldHandsTheTurnBack) {
    Arena a;
    Player& w = a.seat(100, 300);
    SpellPtr rec = following_record();
    rec->is_non_terminal = true;
    a.m.spell = rec;
    a.combat()._spawn_deflection_shield(0, UnitRef(&w));
    EXPECT_TRUE(a.m.non_terminal_resolve);
}

// Squares that share just an edge do not overlap. At x 424 the piece spans from 416, where the
// unit's square ends, and is free. At 423 it starts at 415 and is blocked. The left side mirrors
// this at 376 and 377.
TEST(RingPiece, EdgeContactDoesNotBlockAndOnePixelOverDoes) {
    Arena a(ground_at(800, 400, 390));
    Player& w = a.seat(400, 300);  // centre (400, 284), square 384..416
    struct Case {
        double x;
        bool blocked;
    };
    // A 16 px piece: half 8.
    for (const Case c : {Case{424.0, false}, Case{423.0, true}, Case{376.0, false}, Case{377.0, true}})
        EXPECT_EQ(a.combat().is_ring_orb_blocked(Point2{c.x, 284}, 16.0), c.blocked) << c.x;
    // A dead player stops blocking once the death has been processed. For the minion below, zero
    // health alone is enough.
    w.hp = 0;
    a.m.check_win_condition();
    EXPECT_FALSE(a.combat().is_ring_orb_blocked(Point2{400, 284}, 16.0));
    Creature* m = a.m.summon(std::make_shared<Spell>(*blast_spell()), 0, Vec2{200, 280});
    ASSERT_TRUE(m);
    const Point2 mp = UnitRef(m).position();
    EXPECT_TRUE(a.combat().is_ring_orb_blocked(mp, 16.0));
    m->creature_hp = 0;
    EXPECT_FALSE(a.combat().is_ring_orb_blocked(mp, 16.0));
    // Terrain on the 2 px grid.
    EXPECT_TRUE(a.combat().is_ring_orb_blocked(Point2{600, 385}, 16.0));
}

// The count is clamped at both ends: a huge value falls to MAX_RING_COUNT and zero rises to one
// piece.
TEST(RingPiece, ACountBeyondSenseIsCapped) {
    Spell s;
    s.ring_count = 100000;
    EXPECT_EQ(TerrainRings::ring_count_of(s), TerrainRings::MAX_RING_COUNT);
    s.ring_count = 0;
    EXPECT_EQ(TerrainRings::ring_count_of(s), 1);
}

// A cast that fails to build anything must still resolve, or the match would wait on it.
TEST(TerrainRing, WithoutAPictureNoRingIsBuiltButTheTurnResolves) {
    Arena a;
    Player& w = a.seat(100, 300);
    auto s = std::make_shared<Spell>();
    s->is_terrain_ring = true;
    s->projectile_texture.path = "Spells/none.png";
    a.m.spell = s;
    EXPECT_FALSE(a.combat()._spawn_terrain_ring(0, UnitRef(&w)));
    EXPECT_EQ(a.m.resolves, 1);
}

// SpellLoader keeps its content source and cache as shared state, so each test installs the
// shipped folder first and takes it away afterwards.
class ShippedVolcano : public ::testing::Test {
protected:
    void SetUp() override {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
    }
    // Clearing the cache as well as the source keeps shipped records from being served to tests
    // that run later in the same process.
    void TearDown() override {
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
};

// The pointer gives just the column, 812. Going down from there, the water floor at 992 comes
// before the ground at 1000 and so carries the volcano.
TEST_F(ShippedVolcano, StandsOnTheWaterFloorUnderThePointerAndErupts) {
    Arena a(ground_at(1000, 1024, 1000));
    a.m.water()->floor_y_position = 992.0;
    Player& w = a.seat(100, 1000);
    a.m.give_control(0);
    a.m.spell = SpellLoader::fetch("Spells/Book of Flame/Spells/volcano");
    ASSERT_TRUE(a.m.spell);
    VolcanoEntry* v = a.combat()._spawn_volcano(0, Point2{812, 90}, UnitRef(&w));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->position(), (Point2{812, 992}));
    EXPECT_TRUE(a.combat().volcanoes.any_erupting());
    // The turn is still open after the cast, because the volcano is erupting.
    EXPECT_EQ(a.m.resolves, 0);
    // Removal goes by owner: asking for seat 1 leaves seat 0's volcano standing.
    a.combat()._remove_volcanos_for_owner(1);
    EXPECT_EQ(a.combat().volcanoes.active_volcanos.size(), 1u);
    a.combat()._remove_volcanos_for_owner(0);
    EXPECT_TRUE(a.combat().volcanoes.active_volcanos.empty());
}

// The cast itself is the first eruption and four openings of the owner add the rest, making five.
// An opening of the other seat wakes nothing.
TEST_F(ShippedVolcano, WakesOnlyAtItsOwnersOpeningsAndLeavesTheListAfterFiveEruptions) {
    Arena a(ground_at(1000, 600, 560));
    Player& w = a.seat(100, 560);
    a.seat(900, 560);
    a.m.give_control(0);
    a.m.spell = SpellLoader::fetch("Spells/Book of Flame/Spells/volcano");
    ASSERT_TRUE(a.m.spell);
    VolcanoEntry* v = a.combat()._spawn_volcano(0, Point2{500, 90}, UnitRef(&w));
    ASSERT_TRUE(v);
    // Runs frames until the eruption has ended, with a cap of 600 so that one that does not end
    // fails the next check instead of looping forever.
    auto play_out = [&] {
        for (int i = 0; i < 600 && a.combat().volcanoes.any_erupting(); ++i) a.combat().frame_step();
    };
    play_out();
    EXPECT_FALSE(a.combat().volcanoes.any_erupting());
    a.combat()._reactivate_volcanos(1);
    EXPECT_FALSE(a.combat().volcanoes.any_erupting());
    for (int turn = 0; turn < 4; ++turn) {
        a.combat()._reactivate_volcanos(0);
        EXPECT_TRUE(a.combat().volcanoes.any_erupting()) << turn;
        play_out();
    }
    ASSERT_EQ(a.combat().volcanoes.active_volcanos.size(), 1u);
    a.combat()._reactivate_volcanos(0);  // the sixth opening: it has erupted five times
    // The volcano leaves the list at pruning, not when it is woken for the last time.
    a.combat().prune_placements();
    EXPECT_TRUE(a.combat().volcanoes.active_volcanos.empty());
}

// Guards the link between shipped records and shield settings. The expected values are squared
// radii: 65536 is 256 * 256 and 9216 is 96 * 96.
TEST_F(ShippedVolcano, TheShippedShieldRecordsMakeTheirKinds) {
    struct Case {
        const char* path;
        bool follows, omni;
        int charges, turns;
        double radius_sq;
        bool trap;
    };
    const Case cases[] = {
        {"Spells/Book of Overlight/Spells/halo", false, true, 3, 2, 65536.0, false},
        {"Spells/Book of Storm/Spells/wind_shield", true, false, 0, 3, 9216.0, false},
    };
    for (const Case& c : cases) {
        SpellPtr s = SpellLoader::fetch(c.path);
        ASSERT_TRUE(s) << c.path;
        Arena a;
        Player& w = a.seat(100, 300);
        DeflectionShield d;
        d.setup(s, UnitRef(&w), 0, a.combat());
        EXPECT_EQ(d.follows_owner, c.follows) << c.path;
        EXPECT_EQ(d.omni_directional, c.omni) << c.path;
        EXPECT_EQ(d.max_hit_charges, c.charges) << c.path;
        EXPECT_EQ(d.duration_turns, c.turns) << c.path;
        EXPECT_DOUBLE_EQ(d.deflection_radius_sq, c.radius_sq) << c.path;
        EXPECT_EQ(d.has_contact_trap, c.trap) << c.path;
        // A shield that follows its owner counts as deployed straight after setup. The other kind
        // waits for a point on the ground.
        EXPECT_EQ(d.deployed, c.follows) << c.path;
    }
    // The wall of flame names an entity of its own; until its script is
    // registered the standard wall stands in.
    Arena a;
    Player& w = a.seat(100, 300);
    a.m.spell = SpellLoader::fetch("Spells/Book of Flame/Spells/flame_wall");
    ASSERT_TRUE(a.m.spell);
    // Checks the premise first: if the script were registered, the fallback tested below would not
    // be used.
    EXPECT_FALSE(BehaviorRegistry::has(BehaviorKind::DEFLECTION, a.m.spell->deflection_entity_script.name));
    DeflectionEntity* e = a.combat()._execute_wall_placement(0, UnitRef(&w), Point2{300, 200});
    EXPECT_TRUE(dynamic_cast<DeflectionShield*>(e));
    // The ice ring asks for twelve pieces; without a builder none is made.
    a.m.spell = SpellLoader::fetch("Spells/Book of Frost/Spells/ice_shield");
    ASSERT_TRUE(a.m.spell);
    EXPECT_EQ(TerrainRings::ring_count_of(*a.m.spell), 12);
    EXPECT_FALSE(a.combat()._spawn_terrain_ring(0, UnitRef(&w)));
}

}  // namespace
}  // namespace qel::test
