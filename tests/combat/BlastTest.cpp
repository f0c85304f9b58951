/*
 * Checks what a blast does to units, from the damage and push on one unit up to whole explosions
 * and the placing of summons. Each case builds a fresh arena, calls one step of the combat side
 * directly, and reads the result from the units or from what the recording combat side and the
 * fake ports noted. Distances run from the blast to the unit's centre, and a unit's radius of 16
 * adds to the blast radius, so a blast of 40 reaches just under 56. Explosions called without a
 * caster act for the seat in control, which is why control is given first where the seat matters.
 */
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"

namespace qel::test {
namespace {

// An empty damage means the blast doesn't reach the unit; the test reads it as 0 hp lost.
struct DistanceCase {
    double distance;
    std::optional<int> damage;
};

// Close in, the hit is full: 50 at 30 px. Further out it follows 50 * (distance - 16) / 40, cut to
// a whole number: 36 gives 25, 50 gives 42.5 and so 42, and 55.9 gives 49. At 56 the unit is out
// of reach.
TEST(DamagePipeline, DamageRisesWithDistanceToTheRim) {
    for (const DistanceCase c : {DistanceCase{30, 50}, {36, 25}, {50, 42}, {55.9, 49}, {56, std::nullopt}}) {
        Arena a;
        Player& w = a.seat(400, 300);
        const Point2 at{w.position.x - c.distance, w.position.y};
        a.combat()._apply_damage_to_entity(UnitRef(&w), at, 40.0, *blast_spell());
        const int taken = Player::DEFAULT_MAX_HP - w.hp;
        EXPECT_EQ(taken, c.damage.value_or(0)) << c.distance;
    }
}

TEST(DamagePipeline, KillsTetherAndPileCap) {
    {
        Arena a;
        Player& caster = a.seat(100, 300);
        Player& w = a.seat(400, 300);
        // The counts go by seat, and the caster sits in seat 0. At 50 px this blast takes 42
        // without scaling; with 45 kills it takes 50.
        a.combat().player_kill_count = {45, 0};
        auto s = blast_spell();
        s->spell_power_scaling = true;
        a.combat()._apply_damage_to_entity(UnitRef(&w), Point2{w.position.x - 50.0, w.position.y}, 40.0, *s, {},
                                           UnitRef(&caster));
        EXPECT_EQ(Player::DEFAULT_MAX_HP - w.hp, 50);
    }
    {
        Arena a;
        Player& w = a.seat(400, 300);
        Player& partner = a.seat(600, 300);
        // Only the struck unit's side of the tether is set. The 19 points are split between the
        // two, and the odd one stays with the unit that was hit: 10 and 9.
        w.tethered_to = partner.unit_id();
        w.tether_turns = 2;
        a.combat()._apply_damage_to_entity(UnitRef(&w), Point2::of(w.position), 40.0, *blast_spell(19));
        EXPECT_EQ(Player::DEFAULT_MAX_HP - w.hp, 10);
        EXPECT_EQ(Player::DEFAULT_MAX_HP - partner.hp, 9);
    }
    {
        Arena a;
        Player& w = a.seat(400, 300);
        auto s = blast_spell(20);
        // The cap is on the sum of hits in one pile. Three hits of 20 against 30 take 20, then the
        // 10 that are left, then nothing. Moving between hits keeps the pile alive.
        s->pending_damage_cap = 30;
        std::vector<int> taken;
        for (int i = 0; i < 3; ++i) {
            const int before = w.hp;
            a.combat()._apply_damage_to_entity(UnitRef(&w), Point2::of(w.position), 40.0, *s);
            taken.push_back(before - w.hp);
            w.position.x += 5.0f;  // rolling
            a.combat()._tick_damage_piles();
        }
        EXPECT_EQ(taken, (std::vector<int>{20, 10, 0}));
    }
}

// dx and dy lead from the blast to the unit, so a positive dy puts the blast above it. v is the
// expected velocity, with negative y pointing up.
struct KnockCase {
    double dx, dy;
    Point2 v;
};

// Close in, the push is the full 5; further out it follows 5 * (distance - 16) / 40, so 46 px
// gives 3.75. A sideways push adds half its strength as lift. A blast straight above gives
// nothing, and one straight below gives 5 upward without extra lift.
TEST(Knockback, StrengthRisesToTheRimWithALift) {
    for (const KnockCase c : {KnockCase{20, 0, {5, -2.5}}, {46, 0, {3.75, -1.875}}, {56, 0, {0, 0}}, {0, 30, {0, 0}},
                              {0, -30, {0, -5}}}) {
        Arena a;
        Player& w = a.seat(400, 300);
        const Point2 at{w.position.x - c.dx, w.position.y - c.dy};
        const Point2 v = a.combat().blast_knockback(UnitRef(&w), at, 40.0, 80.0);
        EXPECT_DOUBLE_EQ(v.x, c.v.x) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(v.y, c.v.y) << c.dx << "," << c.dy;
    }
    Arena a;
    Player& w = a.seat(400, 300);
    const Point2 pull = a.combat().blast_pull(UnitRef(&w), Point2{w.position.x - 46.0, w.position.y}, 40.0, 80.0);
    // At 46 px a push would be 3.75, but the pull is only 46 / 15, about 3.07. The lift is still
    // half of 3.75.
    EXPECT_DOUBLE_EQ(pull.x, -46.0 / 15.0);
    EXPECT_DOUBLE_EQ(pull.y, -1.875);
    a.rec->familiars = true;
    // The recording side answers this level for familiar 11 alone. At 100 the push at 20 px halves
    // from 5 to 2.5, and the lift halves with it.
    a.rec->void_orb = 100;
    const Point2 guarded = a.combat().blast_knockback(UnitRef(&w), Point2{w.position.x - 20.0, w.position.y}, 40.0, 80.0);
    EXPECT_DOUBLE_EQ(guarded.x, 2.5);
    EXPECT_DOUBLE_EQ(guarded.y, -1.25);
}

TEST(Explosion, DigsTwoThirdsAndChecksTheWin) {
    Arena a;
    a.seat(100, 300);
    auto s = blast_spell(50, 45.0);
    s->terrain_damage = true;
    a.combat()._apply_explosion(Point2{300, 300}, 45.0, s.get(), {});
    ASSERT_EQ(a.rec->digs.size(), 1u);
    // The hole is two thirds of the blast radius: 45 * 2 / 3 = 30.
    EXPECT_DOUBLE_EQ(a.rec->digs[0], 30.0);
    EXPECT_EQ(a.rec->calls.back(), "check_win");
}

SpellPtr minion(int type, int hp = 20) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Minion";
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = hp;
    s->creature_size = 32;
    return s;
}

// Both minions are 10 px from the blast, so distance can't decide the order. The types 3 and 8
// tell the deaths apart, and the test reads those notes because the minions are gone by then.
TEST(Explosion, DeathsAreRemovedInSummonOrderAfterEveryUnit) {
    Arena a;
    a.seat(100, 300);
    a.m.give_control(0);
    Creature* first = a.m.summon(minion(3), 0, Vec2{400, 280});
    Creature* second = a.m.summon(minion(8), 0, Vec2{420, 280});
    ASSERT_TRUE(first && second);
    auto s = blast_spell(50, 60.0);
    a.combat()._apply_explosion(Point2{410, 280}, 60.0, s.get(), {});
    EXPECT_EQ(a.m.creatures().size(), 0u);
    EXPECT_EQ(a.ports.views.deaths, (std::vector<int>{3, 8}));
}

TEST(Explosion, ADrainOverThreeUnitsHealsOnceWithOneOrb) {
    Arena a;
    Player& caster = a.seat(100, 300);
    caster.hp = 100;
    Player& b = a.seat(400, 300);
    Player& c = a.seat(420, 300);
    Player& d = a.seat(440, 300);
    a.m.give_control(0);
    auto s = blast_spell(10, 80.0);
    s->drain_enabled = true;
    a.combat()._apply_explosion(Point2::of(c.position), 80.0, s.get(), {});
    EXPECT_LT(b.hp, Player::DEFAULT_MAX_HP);
    EXPECT_LT(d.hp, Player::DEFAULT_MAX_HP);
    // Three hits of 10 are pooled and paid out once: 100 + 30. The caster stands 320 px away,
    // outside the reach of 80 + 16, so it loses nothing itself.
    EXPECT_EQ(caster.hp, 130);
    EXPECT_EQ(a.ports.heal_orbs.sent, 1);
    EXPECT_TRUE(a.combat()._pending_drain.empty());
}

TEST(SummonSpot, EdgesAndRange) {
    Arena a(ground_at(800, 600, 500));
    Player& w = a.seat(100, 420);
    auto big = minion(3);
    big->spell_id = 107;
    // Under spell id 107 a spot must keep 64 px from the left edge, though the record's
    // creature_size is 32: x = 63 is refused and x = 64 accepted.
    EXPECT_FALSE(a.combat()._summon_spot_ok(UnitRef(&w), big.get(), Point2{63, 300}));
    EXPECT_TRUE(a.combat()._summon_spot_ok(UnitRef(&w), big.get(), Point2{64, 300}));
    EXPECT_FALSE(a.combat()._summon_spot_ok(UnitRef(&w), big.get(), Point2{100, 127}));

    Arena r(ground_at(800, 600, 500));
    Player& caster = r.seat(400, 420);
    auto small = minion(3);
    // The range ends at 128 px inclusive, so half a pixel more is refused. A null spell is refused
    // even at close range.
    EXPECT_TRUE(r.combat()._summon_spot_ok(UnitRef(&caster), small.get(), Point2{400, 420 - 128.0}));
    EXPECT_FALSE(r.combat()._summon_spot_ok(UnitRef(&caster), small.get(), Point2{400, 420 - 128.5}));
    EXPECT_FALSE(r.combat()._summon_spot_ok(UnitRef(&caster), nullptr, Point2{400, 400}));

    // A spot whose disc grazes a unit's disc is accepted; one pixel closer is refused.
    Arena g(ground_at(800, 600, 500));
    Player& near = g.seat(400, 420);
    const double cy = near.position.y;  // the disc centre lies r = 16 above the click
    // Two discs of radius 16 touch when their centres are 32 px apart, which still counts as free;
    // at 31 they overlap.
    EXPECT_TRUE(g.combat()._summon_spot_ok(UnitRef(&near), small.get(), Point2{400 + 32.0, cy + 16.0}));
    EXPECT_FALSE(g.combat()._summon_spot_ok(UnitRef(&near), small.get(), Point2{400 + 31.0, cy + 16.0}));
}

TEST(SummonPlacement, ThreeSummonsStandInABow) {
    Arena a(ground_at(800, 600, 500));
    Player& w = a.seat(500, 500);
    a.m.give_control(0);
    auto s = minion(3, 30);
    s->summon_count = 3;
    s->summon_spacing = 40.0;
    // The placement takes its count and spacing from the match's current spell, so this has to be
    // set before the call.
    a.m.spell = s;
    a.combat()._execute_summon_placement(0, UnitRef(&w), Point2{500, 300});
    ASSERT_EQ(a.m.creatures().size(), 3u);
    const std::vector<Vec2> feet = {a.m.creatures()[0]->feet(), a.m.creatures()[1]->feet(), a.m.creatures()[2]->feet()};
    // The three stand 40 px apart around the click at x = 500, and the middle one is raised by 16
    // px, from 300 to 284.
    EXPECT_EQ(feet, (std::vector<Vec2>{Vec2{460, 300}, Vec2{500, 284}, Vec2{540, 300}}));
    EXPECT_EQ(a.rec->calls.back(), "start_resolve");
}

}  // namespace
}  // namespace qel::test
