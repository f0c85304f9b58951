// The chain lightning ball in sixteenths of a pixel and its half-resolution
// contact mask: the worked bounce, the mask's parity quirks, unit strikes
// with their refractory steps, and the ways the ball ends.

#include "core/DetMath.h"
#include "core/Water.h"
#include "spells/storm/ChainContactMask.h"
#include "spells/storm/ChainLightningBehavior.h"
#include "SpellsFixture.h"
#include "units/UnitMatch.h"
#include "rules/StandardRules.h"
#include "support/FakeUnitSurface.h"

namespace qel::test {
namespace {

// Works on a copy and turns on behavior_owns_movement, so the behaviour keeps the ball's track.
SpellPtr ball_record() {
    auto s = std::make_shared<Spell>(*blast_spell(10, 64.0));
    s->spell_name = "Chain Ball";
    s->behavior_script.name = "chain_lightning_behavior";
    s->behavior_owns_movement = true;
    return s;
}

// Builds its own arena with ground from a chosen row, so that contacts can be worked out by hand.
// The behaviour registry is global: it is cleared before registering and again afterwards, which
// keeps one test's entries from reaching the next.
class ChainBall : public ::testing::Test {
protected:
    explicit ChainBall(int w = 400, int h = 300, int ground = 105)
        : arena(StandardRules::build(), ground_at(w, h, ground)) {
        BehaviorRegistry::clear();
        SpellBehaviours::register_all();
    }
    ~ChainBall() override { BehaviorRegistry::clear(); }
    Projectile* ball(Point2 at, Point2 v = {}, UnitRef owner = {}) {
        Projectile* p = arena.combat()._make_projectile(at);
        p->setup_with_spell(record, Point2{1, 0}, 0.0, arena.m.terrain(), owner);
        // Set after setup_with_spell, which is given a direction and no speed, so the ball starts
        // with exactly this velocity in pixels per step.
        p->vel_x = v.x;
        p->vel_y = v.y;
        arena.combat()._on_carpet_bomb_dropped(p);
        return p;
    }
    // Compares addresses only and never looks into p.
    bool active(Projectile* p) {
        for (const auto& r : arena.combat().active_projectiles)
            if (r.get() == p) return true;
        return false;
    }
    static ChainLightningBehavior& of(Projectile* p) {
        return dynamic_cast<ChainLightningBehavior&>(*p->behavior_node);
    }
    // Takes the ball's centre. The sprite is 15 px square, so its corner lies 7 px up and left,
    // and sprite_test wants the top before the left. No unit stamps are passed, so only terrain
    // can be met.
    ChainContactMask::Contact test_at(int64_t px, int64_t py) {
        const ChainContactMask::Stamps none;
        const ChainContactMask mask(*arena.m.terrain(), arena.m.world().unit_mask(), none);
        return mask.sprite_test(py - 7, px - 7, arena.m.terrain()->width, arena.m.terrain()->height);
    }
    SpellPtr record = ball_record();
    Arena arena{StandardRules::build()};
};

TEST(ChainDiscRows, TheBallSpriteAndClippedRows) {
    // Arguments are centre x and y, radius, width and height; the result has one pair per row with
    // the first and last column, both included.
    const auto& rows = ChainLightningBehavior::disc_rows(7, 7, 7, 15, 15);
    const std::vector<std::pair<int, int>> ball = {{5, 9},  {3, 11}, {2, 12}, {1, 13}, {1, 13},
                                                   {0, 14}, {0, 14}, {0, 14}, {0, 14}, {0, 14},
                                                   {1, 13}, {1, 13}, {2, 12}, {3, 11}, {5, 9}};
    EXPECT_EQ(rows, ball);
    EXPECT_EQ(&rows, &ChainLightningBehavior::disc_rows(7, 7, 7, 15, 15)) << "cached";
    // Clipped on the left and the top; rows outside the disc are empty.
    const auto& clipped = ChainLightningBehavior::disc_rows(1, 1, 3, 10, 8);
    // Unclipped, this row would run from 1 - 3 = -2 to 4; the left end is cut to 0. Row 5 lies 4
    // below the centre, outside the radius of 3, and is marked with -1 twice.
    EXPECT_EQ(clipped[0], (std::pair<int, int>{0, 4}));
    EXPECT_EQ(clipped[5], (std::pair<int, int>{-1, -1}));
    EXPECT_EQ(clipped.size(), 8u);
    // A negative radius counts as its size.
    EXPECT_EQ(ChainLightningBehavior::disc_rows(2, 2, -2, 5, 5), ChainLightningBehavior::disc_rows(2, 2, 2, 5, 5));
}

TEST(ChainIntegers, ShiftsFloorAndDivisionsTruncate) {
    // The two kinds of rounding differ only below zero: -3 shifted by one is -1.5 and floors to
    // -2, while -7 / 2 is -3.5 and truncates to -3. Swapping them would move a ball with negative
    // speed one unit off its track.
    EXPECT_EQ(ChainLightningBehavior::_asr(-3, 1), -2);
    EXPECT_EQ(ChainLightningBehavior::_asr(3, 1), 1);
    EXPECT_EQ(ChainLightningBehavior::_jdiv(-7, 2), -3);
    EXPECT_EQ(ChainLightningBehavior::_jint(-1.9), -1);
    EXPECT_EQ(DetMath::hypot16(-80, 0), 80);
}

TEST_F(ChainBall, TheWorkedFirstBounceFromRestOverGroundFromRow105) {
    Projectile* p = ball({100, 80});
    auto& b = of(p);
    for (int step = 1; step <= 10; ++step) {
        p->tick();
        ASSERT_TRUE(b.strikes.empty()) << step;
    }
    // Positions are kept in sixteenths, so shifting by 4 gives whole pixels: the ball has fallen
    // 16 px from row 80 in ten steps.
    EXPECT_EQ(b.fy >> 4, 96);
    p->tick();
    ASSERT_EQ(b.strikes.size(), 1u) << "contact on the 11th step";
    EXPECT_EQ(b.strikes[0], (Vec2i{100, 104}));
    EXPECT_EQ(p->position, (Point2{100, 96})) << "put back where the step began";
    EXPECT_EQ(b.vel_x, 0);
    // In sixteenths and negative, so upward. The shot's own velocity is the same value in pixels,
    // -38 / 16 = -2.375.
    EXPECT_EQ(b.vel_y, -38);
    // Eleven steps have run, so the age is not a plain step count; it jumps with the strike.
    EXPECT_EQ(b.age, 50);
    EXPECT_DOUBLE_EQ(p->vel_y, -38.0 / 16.0);
    EXPECT_FALSE(arena.m.terrain()->is_solid(100, 110)) << "a 21-px crater at the strike";
    EXPECT_TRUE(active(p));
}

TEST_F(ChainBall, APresetAgeOf950EndsOnTheSecondStrikeWithoutABlastEvent) {
    Projectile* p = ball({100, 80});
    int blasts = 0;
    p->exploded.connect([&](Point2, double, const Spell*, UnitRef, Point2) { ++blasts; });
    // The limit is tested at a strike and not in flight: the first strike from 950 still bounces,
    // and the second ends the ball.
    of(p).age = 950;
    int steps = 0;
    while (!p->has_exploded && steps < 400) {
        p->tick();
        ++steps;
    }
    EXPECT_TRUE(p->has_exploded);
    EXPECT_EQ(of(p).strikes.size(), 2u);
    // has_exploded is set without the signal, so listeners hear of no blast from the ball's end.
    EXPECT_EQ(blasts, 0);
    EXPECT_FALSE(active(p));
    EXPECT_TRUE(p->due_free());
}

TEST_F(ChainBall, AMovedBallIsPutBackOnItsOwnTrack) {
    Projectile* p = ball({100, 20});
    p->tick();
    p->tick();
    // The behaviour's own fx and fy are the true track, and the shot's position is only written
    // from them. The move to (300, 50) and the speed of 5 set below must therefore both be lost.
    const int64_t fy = of(p).fy;
    p->position = {300, 50};
    p->vel_x = 5.0;
    p->tick();
    EXPECT_EQ(p->position.x, 100.0);
    // One step moves the ball by its new speed plus 4 sixteenths.
    EXPECT_EQ(of(p).fy, fy + 4 + of(p).vel_y);
}

TEST_F(ChainBall, NoTerrainOrGameExpiresTheBallSoTheTurnCanEnd) {
    Projectile* p = ball({100, 20});
    // Without a map the ball can neither fall nor strike, so it ends on its next step instead of
    // staying active for good.
    p->map_ref = nullptr;
    p->tick();
    EXPECT_TRUE(p->has_exploded);
    EXPECT_FALSE(active(p));
}

TEST_F(ChainBall, ItLeavesOnlyBySidesAndBottomNeverTheTop) {
    Projectile* up = ball({100, 20}, {0, -40});
    for (int i = 0; i < 10; ++i) up->tick();
    EXPECT_LT(up->position.y, -100.0);
    EXPECT_FALSE(up->has_exploded);
    Projectile* side = ball({390, 20}, {50, -20});
    // The side margin is 640 px beyond the width of 400. From 390 at 50 px a step, 13 steps reach
    // exactly 1040, so the 14th is the first beyond it and 30 is ample. The upward speed keeps it
    // clear of the ground.
    for (int i = 0; i < 30 && !side->has_exploded; ++i) side->tick();
    EXPECT_TRUE(side->has_exploded);
    EXPECT_GT(side->position.x, 400.0 + 640.0);
}

TEST_F(ChainBall, ThroughAUnitItStrikesThenIgnoresFiveSteps) {
    // A wendrel standing on the ground; a ball passing slowly through it.
    Player& w = arena.seat(200, 105);
    Projectile* p = ball({200, w.position.y});
    auto& b = of(p);
    b.age = 100;  // past the caster's grace; no owner anyway
    std::vector<int> strike_steps;
    for (int step = 1; step <= 14; ++step) {
        // Hold it inside the body, and let the body heal the strike's hole
        // as a unit that moved does.
        arena.m.world().unit_mask().restamp_all();
        p->tick();
        // The strike has bounced the ball, so its track is set back by hand. The small upward
        // speed and the 4 sixteenths of height leave room for the next step's fall, which keeps
        // the ball at the body's centre.
        b.vel_x = 0;
        b.vel_y = -4;
        b.fy = static_cast<int64_t>(w.position.y) * 16 - 4;
        if (b.strikes.size() > strike_steps.size()) strike_steps.push_back(step);
    }
    // Steps 2 to 6 and 8 to 12 are the five ignored steps after each strike.
    EXPECT_EQ(strike_steps, (std::vector<int>{1, 7, 13}));
}

TEST_F(ChainBall, TheCasterIsLeftOutUntilTheFirstStrike) {
    Player& w = arena.seat(200, 105);
    // The caster can be struck from age 25 on, and a strike lifts a fresh ball's age to 50, past
    // that bound. The two ages that must miss come first, so the body is still whole when 25 is
    // tried.
    for (int age : {0, 24, 25}) {
        Projectile* p = ball({200, w.position.y}, {}, UnitRef(&w));
        auto& b = of(p);
        b.age = age;
        p->tick();
        EXPECT_EQ(b.strikes.empty(), age < 25) << age;
        // Takes the ball out so that it is gone before the next age is tried.
        p->remove_silently();
    }
}

// `pixels` is the number of touching pixels and cx, cy the contact point; they are compared only
// where `hit` is true.
struct MaskCase {
    int ground;
    int64_t px, py;
    bool hit;
    int64_t pixels;
    int64_t cx, cy;
};

// Ground row 2000 lies below the 960 rows of the map, so the arena starts empty and each test lays
// its own terrain.
class ChainMaskParity : public ChainBall {
protected:
    ChainMaskParity() : ChainBall(1920, 960, 2000) {}
};

TEST_F(ChainMaskParity, OddWindowsAreJudgedOnePixelOffAndColumn14IsNeverTested) {
    // A ball centred on 100 covers rows 93 to 107, so ground at 106 meets sprite row 13 and is
    // missed. Centred on 101 it covers 94 to 108, and ground at 107 meets the same sprite row 13
    // and is hit. The only difference is whether the window starts on an odd or an even row.
    const MaskCase cases[] = {
        {105, 100, 100, true, 20, 100, 105},
        {106, 100, 100, false, 0, 0, 0},
        {107, 101, 101, true, 20, 101, 106},
        {108, 101, 101, false, 0, 0, 0},  // sprite row 14 is never tested
    };
    for (const MaskCase& c : cases) {
        PixelTerrain& t = *arena.m.terrain();
        // Empties the whole map before each case: the corners are about 1073 px from the centre,
        // well inside 2000.
        t.destroy_circle(Vec2{960, 480}, 2000);
        // Centred halfway between the ground row and the bottom, so the top edge falls on c.ground
        // exactly; the two checks below confirm it before the mask is judged.
        t.create_rectangle(Vec2{960.0f, (c.ground + 960) / 2.0f}, 1920, 960 - c.ground, ColorF{0.5f, 0.5f, 0.5f, 1.0f});
        ASSERT_TRUE(t.is_solid(100, c.ground));
        ASSERT_FALSE(t.is_solid(100, c.ground - 1));
        const auto got = test_at(c.px, c.py);
        EXPECT_EQ(got.hit, c.hit) << c.ground << " " << c.px;
        if (!c.hit) continue;
        EXPECT_EQ(got.pixels, c.pixels) << c.ground;
        EXPECT_EQ(got.x, c.cx);
        EXPECT_EQ(got.y, c.cy);
        EXPECT_FALSE(got.unit);
    }
}

TEST_F(ChainMaskParity, OutsideTheArenaOrAtItsLastCellRowNothingIsMet) {
    PixelTerrain& t = *arena.m.terrain();
    // Everything is solid, so a miss below can only come from the rules at the edges.
    t.create_rectangle(Vec2{960, 480}, 1920, 960, ColorF{0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_TRUE(test_at(500, 500).hit);
    EXPECT_FALSE(test_at(-8, 500).hit) << "left <= -15";
    // The left edge is -7 - 7 = -14, which leaves one column of 15 inside the map; rounded down to
    // even, that is none. One pixel further right leaves two, and the ball is met.
    EXPECT_FALSE(test_at(-7, 500).hit) << "a one-pixel window is made even: nothing is scanned";
    EXPECT_TRUE(test_at(-6, 500).hit);
    EXPECT_FALSE(test_at(1927, 500).hit) << "left >= width";
    EXPECT_FALSE(test_at(500, -8).hit);
    EXPECT_FALSE(test_at(500, 967).hit);
    // The window covers rows 948 to 962 and runs past the last row, 959. Centred on 945 it ends at
    // row 952 and is tested as usual.
    EXPECT_FALSE(test_at(500, 955).hit) << "the scan reaches the mask's last row";
    EXPECT_TRUE(test_at(500, 945).hit);
}

TEST_F(ChainBall, UnitCellsWinOverTerrainAndHolesFallThrough) {
    Player& w = arena.seat(200, 105);
    const ChainContactMask::Stamps stamps = ChainContactMask::stamps(UnitMask::discs(arena.m.match_surface()));
    ASSERT_EQ(stamps.size(), 1u);
    const ChainContactMask mask(*arena.m.terrain(), arena.m.world().unit_mask(), stamps);
    // The centre is 16 px above the feet. Cells are half a pixel row and column each way, so pixel
    // column 200 is cell column 100.
    const int64_t feet = static_cast<int64_t>(w.position.y) + 16;
    // Half in the body's bottom, half in the ground under it.
    const auto c = mask.sprite_test(feet - 7, 200 - 7, 400, 300);
    EXPECT_TRUE(c.hit);
    EXPECT_TRUE(c.unit);
    // A cell is 0 for air, 1 for terrain and 2 for a unit.
    EXPECT_EQ(mask.cell(100, (feet + 4) / 2), 1) << "ground beside the body";
    EXPECT_EQ(mask.cell(100, (feet - 4) / 2), 2);
    // A dig into the body cuts a hole the mask sees through.
    arena.combat()._dig_circle(Point2{200, static_cast<double>(feet - 4)}, 6.0);
    EXPECT_NE(mask.cell(100, (feet - 4) / 2), 2);
}

// A hole cut into a unit's body stays a hole when the body is a tower: the
// tower's cells there fall through to the terrain, the rest are unit cells.
TEST(ChainTowerMask, HolesCutIntoATowerFallThrough) {
    PixelTerrain air;
    air.init_from_image(std::make_shared<Image>(40, 40));
    FakeUnitSurface unit{7, Vec2{5.0f, 5.0f}};
    FakeMatchSurface match;
    match.players = {&unit};
    match.dead = {false};
    UnitMask holes;
    holes.set_game(&match);
    // Dug while the unit is still an ordinary body. The hole is kept by unit, so it must still
    // count once the unit becomes a tower.
    holes.dug(&match, Vec2{4.0f, 4.0f}, 2);
    ASSERT_TRUE(holes._hollow(7, 4.0, 4.0));
    unit.mov.tower = true;
    // Taken after the tower flag is set, because a stamp carries the flag as it was when the
    // stamps were made.
    const ChainContactMask::Stamps stamps = ChainContactMask::stamps(UnitMask::discs(match));
    ASSERT_EQ(stamps.size(), 1u);
    ASSERT_TRUE(stamps[0].tower);
    const ChainContactMask mask(air, holes, stamps);
    // Cell (2, 2) starts at pixel (4, 4), the centre of the hole, and with no terrain behind it
    // the result is air. Cell (4, 0) starts at pixel (8, 0), beyond the hole's radius of 2.
    EXPECT_EQ(mask.cell(2, 2), 0) << "the dug cell";
    EXPECT_EQ(mask.cell(4, 0), 2) << "the tower beside the hole";
    EXPECT_EQ(mask.cell(8, 8), 0) << "outside the tower";
}

}  // namespace
}  // namespace qel::test
