// Spot rules of clicked moves, the moves, and paying only once they happened.

#include <filesystem>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/TargetingIndicators.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "core/Water.h"

namespace qel::test {
namespace {

// Writes one opaque pixel straight into the terrain image, which makes an obstacle exact enough to
// test a single sample point or the edge of a disc.
void set_solid(Arena& a, int x, int y) {
    a.combat().terrain()->terrain_image->set_pixel(x, y, Color8{90, 90, 90, 255});
}

// The id decides which move is performed, and the path is the cooldown key. Two calls with the
// same id give separate spell objects that share one cooldown entry.
SpellPtr targeted(int id, int cooldown = 0) {
    auto s = std::make_shared<Spell>();
    s->spell_id = id;
    s->spell_name = "Targeted " + std::to_string(id);
    s->teleport_enabled = true;
    s->cooldown_turns = cooldown;
    s->resource_path = "Spells/test/targeted_" + std::to_string(id) + ".json";
    return s;
}

TEST(GateRule, BoundsAreInclusiveAndTheDiscMustBeClear) {
    Arena a(ground_at(800, 960, 955));
    Player& w = a.seat(400, 955);
    const SpotRules& r = a.combat().spots;
    struct Case {
        Point2 feet;
        bool ok;
    };
    // Spots are given at the feet. In an 800 by 960 arena x may run from 32 to 768, which is 800 -
    // 32, and y from 32 to 944, which is 960 - 16. Each limit is tested together with its
    // neighbour one pixel outside.
    const Case cases[] = {{{32, 500}, true},  {{31, 500}, false},  {{768, 500}, true}, {{769, 500}, false},
                          {{200, 944}, true}, {{200, 945}, false}, {{200, 32}, true},  {{200, 31}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.gate_spot_valid(UnitRef(&w), c.feet), c.ok) << c.feet.x << "," << c.feet.y;
    // Its own body does not block it; another unit's does; so does rock on the outline.
    w.position = Vec2{400.0f, 684.0f};
    EXPECT_TRUE(r.gate_spot_valid(UnitRef(&w), Point2{400, 700}));
    Player& other = a.seat(600, 955);
    // Feet at (400, 700) put the body centre at (400, 684). A unit 20 px away overlaps it; at 32
    // px, the sum of two 16 px radii, the discs just touch and the spot is free.
    other.position = Vec2{420.0f, 684.0f};
    EXPECT_FALSE(r.gate_spot_valid(UnitRef(&w), Point2{400, 700}));
    other.position = Vec2{432.0f, 684.0f};
    EXPECT_TRUE(r.gate_spot_valid(UnitRef(&w), Point2{400, 700}));
    // Feet at (200, 500) mean a centre at (200, 484), so this pixel is the rightmost point of the
    // 16 px disc. Outline pixels count as part of the body.
    set_solid(a, 216, 484);
    EXPECT_FALSE(r.gate_spot_valid(UnitRef(&w), Point2{200, 500}));
    // The tag refuses the move whatever the spot: (600, 500) is within bounds and clear of the
    // other unit.
    w.set_tag("entangled", true);
    EXPECT_FALSE(r.gate_spot_valid(UnitRef(&w), Point2{600, 500}));
}

// spot_valid takes just a point, so it has no unit to leave out and the caster's own body counts.
// The gate and portal rules are given the unit as well.
TEST(GenericSpot, TheCasterBlocksItsOwnSpot) {
    Arena a(ground_at(800, 400, 390));
    Player& w = a.seat(400, 390);
    const Point2 feet{w.position.x, w.position.y + 16.0};
    EXPECT_FALSE(a.combat().spots.spot_valid(feet));
    EXPECT_TRUE(a.combat().spots.spot_valid(Point2{200, 300}));
    EXPECT_TRUE(a.combat().spots.portal_valid(UnitRef(&w), Point2{200, 300}));
    EXPECT_EQ(a.combat().spots.portal_entrance(UnitRef(&w)), (Point2{400, 390 - 32 - 32}));
}

// The reach is measured from the aim origin, 16 px above the feet. 356 - 100 is exactly 256 and
// passes; half a pixel more fails.
TEST(Blink, ReachesExactly256AndNoFartherAndSamplesThePathEveryFourPixels) {
    Arena a(ground_at(800, 600, 501));
    Player& w = a.seat(100, 500);  // aim origin (100, 484)
    const SpotRules& r = a.combat().spots;
    EXPECT_TRUE(r.blink_spot_valid(UnitRef(&w), Point2{356, 500}));
    EXPECT_FALSE(r.blink_spot_valid(UnitRef(&w), Point2{356.5, 500}));
    // Samples fall on x = 100 + 4k, so 200 and 204 are tested and 202 is skipped. One pixel of
    // rock there does not stop the move, while the same pixel at 200 does.
    set_solid(a, 202, 484);  // between two samples
    EXPECT_TRUE(r.blink_spot_valid(UnitRef(&w), Point2{356, 500}));
    set_solid(a, 200, 484);  // on the 25th sample
    EXPECT_FALSE(r.blink_spot_valid(UnitRef(&w), Point2{356, 500}));
    // Smoke Step ignores the path and reaches 320.
    EXPECT_TRUE(r.smoke_step_spot_valid(UnitRef(&w), Point2{420, 500}));
    EXPECT_FALSE(r.smoke_step_spot_valid(UnitRef(&w), Point2{421, 500}));
}

// The reach is inclusive: a target 300 px away is found, one 600.5 px away is not. The landing
// point is at the feet, 34 px before the target on the attacker's side, so 400 becomes 366.
TEST(Pounce, ReachesTargetsWithin300AndLandsOnTheNearSideFirst) {
    Arena a(ground_at(1000, 600, 501));
    Player& p = a.seat(100, 500);
    Player& near = a.seat(400, 500);
    Player& far = a.seat(700.5, 500);
    a.m.give_control(0);
    const SpotRules& r = a.combat().spots;
    EXPECT_TRUE(r.pounce_target(UnitRef(&p), Point2{400, 484}).same(UnitRef(&near)));
    EXPECT_FALSE(r.pounce_target(UnitRef(&p), Point2{700, 484}).alive());
    const Point2 land = r.pounce_landing(UnitRef(&p), Point2{400, 484});
    EXPECT_EQ(land, (Point2{400 - 34, 500}));
    (void)far;
    // A pounce at a unit 300.5 px away does nothing; nothing is paid.
    Arena b(ground_at(1000, 600, 501));
    Player& q = b.seat(100, 500);
    b.seat(400.5, 500);
    b.m.give_control(0);
    b.combat()._begin_targeting(0, targeted(181, 2));
    // A refused click leaves targeting active, so the player can pick another target, and no
    // cooldown is written.
    EXPECT_FALSE(b.combat().targeting.click(Point2{400.5, 484}));
    EXPECT_TRUE(b.combat().targeting._teleport_active);
    EXPECT_EQ(b.combat().seat_tables.cooldown_left(0, "Spells/test/targeted_181.json"), 0);
    (void)q;
}

// At 90 health the price is a third, 30. Low health pays more than a third: 10 loses 5. The result
// stops at 1, so 4 ends at 1 and a wendrel with 1 keeps it.
TEST(Gate, FromBelowTheWaterItCostsAThirdOfHealthNeverLeavingLessThanOne) {
    struct Case {
        int hp;
        int left;
    };
    for (const Case c : {Case{10, 5}, Case{4, 1}, Case{90, 60}, Case{1, 1}})
        EXPECT_EQ(Targeting::health_after_payment(c.hp), c.left) << c.hp;
    Arena a(ground_at(800, 600, 580));
    Player& w = a.seat(100, 580);
    // The y axis points down, so feet at 580 are below a water floor at 500. That position,
    // together with the missing gate, makes the payment due.
    a.m.water()->floor_y_position = 500.0;
    a.m.give_control(0);
    w.hp = 10;
    // The gate is missing from the spellbook: the payment is due.
    a.combat()._begin_targeting(0, targeted(4, 3));
    EXPECT_TRUE(a.combat().targeting._gate_recharge_cost);
    EXPECT_TRUE(a.combat().targeting.click(Point2{300, 300}));
    // Health is charged after the move has succeeded, by the same rule as in the table above: 10
    // becomes 5. The cooldown is set as well, and the unpaid flag is cleared.
    EXPECT_EQ(w.hp, 5);
    EXPECT_EQ(a.m.resolves, 1);
    EXPECT_EQ(a.combat().seat_tables.cooldown_left(0, "Spells/test/targeted_4.json"), 3);
    EXPECT_FALSE(a.combat().targeting._teleport_unpaid);
}

// Payment is tied to the move and not to the click. The first click asks for 400 px and is
// refused, so the cooldown stays 0; the second asks for 200 px and sets it to 2.
TEST(Targeting, AFailedClickCostsNothingAndTheNextOneIsPaidOnce) {
    Arena a(ground_at(800, 600, 501));
    Player& w = a.seat(100, 500);
    a.m.give_control(0);
    a.combat()._begin_targeting(0, targeted(170, 2));
    EXPECT_FALSE(a.combat().targeting.click(Point2{500, 500}));  // beyond Blink's reach
    EXPECT_EQ(a.combat().seat_tables.cooldown_left(0, "Spells/test/targeted_170.json"), 0);
    EXPECT_TRUE(a.combat().targeting.click(Point2{300, 500}));
    EXPECT_FLOAT_EQ(w.position.x, 300.0f);
    // The click names the feet, while position is the body centre, so 500 becomes 484.
    EXPECT_FLOAT_EQ(w.position.y, 484.0f);
    EXPECT_TRUE(a.m.non_terminal_resolve);  // the turn goes on
    EXPECT_EQ(a.combat().seat_tables.cooldown_left(0, "Spells/test/targeted_170.json"), 2);
    a.combat()._pay_targeted(0, targeted(170, 2));  // a second payment does nothing
    EXPECT_EQ(a.combat().seat_tables.cooldown_left(0, "Spells/test/targeted_170.json"), 2);
}

TEST(SmokeStep, WhileCoolingDownItCostsHealthAndStartsTheSharedCooldownAgain) {
    struct Case {
        bool cooling;
        int hp_left;
    };
    for (const Case c : {Case{false, 90}, Case{true, 60}}) {
        Arena a(ground_at(800, 600, 501));
        Player& w = a.seat(100, 500);
        a.m.give_control(0);
        w.hp = 90;
        SpellPtr step = targeted(193, 2);
        if (c.cooling) a.combat()._set_cooldown(0, *step);
        // The tick lowers a running cooldown from 2 to 1. The final value of 2 can then come only
        // from a restart and not from the old cooldown. Without a running cooldown the step leaves
        // health at 90.
        a.combat().seat_tables._tick_cooldowns(0);
        a.combat()._begin_targeting(0, step);
        EXPECT_TRUE(a.combat().targeting.click(Point2{300, 500})) << c.cooling;
        EXPECT_EQ(w.hp, c.hp_left) << c.cooling;
        EXPECT_TRUE(a.m.non_terminal_resolve);
        EXPECT_EQ(a.combat().seat_tables.cooldown_left(0, step->resource_path), 2) << c.cooling;
    }
}

// A click inside rock is moved up to the highest solid pixel of that column. The ground starts at
// 501, but the ledge pixel at y = 50 wins, so the centre lands at 50 - 20 = 30.
TEST(Teleport, IntoRockLandsTwentyAboveTheColumnsTopEvenAFarLedge) {
    Arena a(ground_at(800, 600, 501));
    Player& w = a.seat(100, 500);
    a.m.give_control(0);
    set_solid(a, 400, 50);  // a ledge far above
    a.combat()._begin_targeting(0, targeted(60));
    EXPECT_TRUE(a.combat().targeting.click(Point2{400, 550}));
    EXPECT_FLOAT_EQ(w.position.x, 400.0f);
    EXPECT_FLOAT_EQ(w.position.y, 30.0f);
    // Beyond the record's range nothing happens.
    a.combat()._begin_targeting(0, targeted(60));
    // The range is changed after targeting has begun and still applies, because it is read when
    // the click arrives. The wendrel now stands at (400, 30), far more than 10 px from the new
    // spot.
    a.combat().targeting._teleport_spell->teleport_range = 10.0;
    EXPECT_FALSE(a.combat().targeting.click(Point2{600, 300}));
}

// A body without health still occupies its place on the dive floor. It is set 16 px above that
// floor so that it rests there: x = 400 is blocked, 500 is clear, and 31 lies outside the 32 px
// margin.
TEST(DiveSpot, AFallenWendrelStillCounts) {
    Arena a(ground_at(800, 600, 590));
    Player& diver = a.seat(100, 590);
    Player& fallen = a.seat(400, 590);
    fallen.hp = 0;
    a.m.check_win_condition();
    const double floor_y = a.combat().spots.dive_floor(UnitRef(&diver));
    fallen.position = Vec2{400.0f, static_cast<float>(floor_y - 16.0)};
    EXPECT_FALSE(a.combat().spots.dive_spot_ok(UnitRef(&diver), 400.0));
    EXPECT_TRUE(a.combat().spots.dive_spot_ok(UnitRef(&diver), 500.0));
    EXPECT_FALSE(a.combat().spots.dive_spot_ok(UnitRef(&diver), 31.0));
}

// Moves are chosen by id, so a record whose id drifted from the constant would run the wrong move.
// This test is not built on a fixture and therefore sets up and clears the content itself.
TEST(ShippedMoves, TheRecordsRouteByTheirIds) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
    struct Case {
        const char* path;
        int id;
    };
    for (const Case c : {Case{"Spells/Book of Arcane/Spells/arcane_gate", Targeting::ARCANE_GATE_ID},
                         Case{"Spells/Book of Void/Spells/blink", Targeting::BLINK_ID},
                         Case{"Spells/Book of Smoke/Spells/smoke_step", Targeting::SMOKE_STEP_ID},
                         Case{"Spells/Book of Void/Spells/pounce", Targeting::POUNCE_ID}}) {
        SpellPtr s = SpellLoader::fetch(c.path);
        ASSERT_TRUE(s) << c.path;
        EXPECT_EQ(s->spell_id, c.id) << c.path;
        EXPECT_TRUE(s->teleport_enabled) << c.path;
    }
    // A pounce through the pipeline with the shipped strike.
    Arena a(ground_at(1000, 600, 501));
    Player& p = a.seat(100, 500);
    Player& t = a.seat(300, 500);
    a.m.give_control(0);
    a.combat()._begin_targeting(0, SpellLoader::fetch("Spells/Book of Void/Spells/pounce"));
    const int before = t.hp;
    EXPECT_TRUE(a.combat().targeting.click(Point2{300, 484}));
    EXPECT_LT(t.hp, before);
    // The pouncer comes from the left, so the near side is 300 - 34 = 266 and it ends up facing
    // right, towards the target.
    EXPECT_FLOAT_EQ(p.position.x, 300.0f - 34.0f);
    EXPECT_TRUE(p.facing_right);
    // Cached records go first, then their source, so that later tests start without either.
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
}

TEST(Indicators, EachSpellGetsItsIndicatorInItsPhaseAndNoneWhilePrivate) {
    using TI = TargetingIndicators;
    auto with = [](int id, SpellCategory cat = SpellCategory::BALL) {
        Spell s;
        s.spell_id = id;
        s.spell_category = cat;
        return s;
    };
    // The first five spells share the default category and differ by id alone. The next two use
    // ids without a rule of their own, so their category decides; the last has neither and shows
    // nothing.
    const Spell gate = with(4), teleport = with(60), meter = with(10), stars = with(18), dive = with(150),
                aerial = with(300, SpellCategory::AERIAL), bolt = with(301, SpellCategory::BOLT), plain = with(302);
    struct Case {
        const Spell* spell;
        bool targeting, aim, hidden;
        TI::Shown shown;
    };
    // Columns are targeting, aim phase and hidden. The last two rows cover the ways to lose an
    // indicator: an aerial spell outside the aim phase, and a teleport reticle while hidden.
    const Case cases[] = {
        {&gate, true, false, false, TI::Shown::NONE},         {&teleport, true, false, false, TI::Shown::RETICLE},
        {&meter, false, true, false, TI::Shown::SMALL_METER}, {&stars, false, true, false, TI::Shown::BOLT_STARS},
        {&dive, false, true, false, TI::Shown::NONE},         {&aerial, false, true, false, TI::Shown::RETICLE},
        {&bolt, false, true, false, TI::Shown::BOLT_STARS},   {&plain, false, true, false, TI::Shown::NONE},
        {&aerial, false, false, false, TI::Shown::NONE},      {&teleport, true, false, true, TI::Shown::NONE},
    };
    for (const Case& c : cases) {
        TI::State s;
        s.spell = c.spell;
        s.targeting = c.targeting;
        s.aim_phase = c.aim;
        s.hidden = c.hidden;
        EXPECT_EQ(TI::shown(s), c.shown) << c.spell->spell_id;
    }
    // The scale peaks at 128 and falls by 1/4096 per step to either side: 0 gives 1 - 128/4096 =
    // 0.96875, and 255 gives 1 - 127/4096.
    EXPECT_DOUBLE_EQ(TI::reticle_scale(128), 1.0);
    EXPECT_DOUBLE_EQ(TI::reticle_scale(0), 0.96875);
    EXPECT_DOUBLE_EQ(TI::reticle_scale(255), (4096.0 - 127.0) / 4096.0);
    const auto st = TI::bolt_stars(Point2{100, 100}, Point2{1, 0}, 32.0);
    // Stars lie along the direction from the origin: the first at 42 px, 10 beyond the given 32,
    // and the third 24 px farther on.
    EXPECT_EQ(st[0].at, (Point2{142, 100}));
    EXPECT_EQ(st[2].at, (Point2{166, 100}));
    EXPECT_DOUBLE_EQ(st[1].scale, 0.5);
}

}  // namespace
}  // namespace qel::test
