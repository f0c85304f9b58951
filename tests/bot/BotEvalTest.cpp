// Blast worth: the damage zones of the match's blast rule, kills and dunks,
// the knockback rule, the fall forecast, and the cost of hurting one's own.

#include <gtest/gtest.h>

#include "BotRig.h"
#include "bot/BotEval.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

BotUnit unit_at(double x, double y, double size = 32.0) {
    BotUnit u;
    u.pos = {x, y};
    u.size = size;
    u.hp = 250;
    return u;
}

TEST(BotEval, DamageZones) {
    Spell s;
    s.damage_min = 10;
    s.damage_max = 50;
    s.explosion_radius = 40;
    const double inner = 40 / 2.0 + 16;
    struct Case {
        double d;
        int damage;
    } cases[] = {
        {0, 50},
        {inner - 1, 50},
        {inner, 25},  // half the maximum at the inner edge
        {40 + 16 - 0.5, 49},
        {40 + 16, 0},
        {100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BotEval::damage_to(s, {c.d, 0}, unit_at(0, 0), false), c.damage) << c.d;
    EXPECT_EQ(BotEval::damage_to(s, {500, 0}, unit_at(0, 0), true), 50) << "a direct hit deals the maximum";
    // Full damage anywhere in reach for small or flat spells.
    Spell small = s;
    small.damage_max = 5;
    EXPECT_EQ(BotEval::damage_to(small, {50, 0}, unit_at(0, 0), false), 5);
    Spell flat = s;
    flat.damage_min = 50;
    EXPECT_EQ(BotEval::damage_to(flat, {50, 0}, unit_at(0, 0), false), 50);
    Spell no_splash = s;
    no_splash.splash_damage = false;
    EXPECT_EQ(BotEval::damage_to(no_splash, {1, 0}, unit_at(0, 0), false), 0);
}

TEST(BotEval, Knockback) {
    // At the centre: straight up.
    const Point2 up = BotEval::knock_at({100, 100}, 32, {100, 100}, 40, 160, false);
    EXPECT_EQ(up.x, 0.0);
    EXPECT_LT(up.y, 0.0);
    EXPECT_EQ(up.y, (80.0 * -1.0 - 80.0) / 16.0);
    // A quarter unit takes a quarter.
    const Point2 q = BotEval::knock_at({120, 100}, 32, {100, 100}, 40, 160, true);
    const Point2 f = BotEval::knock_at({120, 100}, 32, {100, 100}, 40, 160, false);
    EXPECT_DOUBLE_EQ(q.x * 4.0, f.x);
    // Beyond the reach: nothing.
    EXPECT_EQ(BotEval::knock_at({200, 100}, 32, {100, 100}, 40, 160, false), (Point2{0.0, 0.0}));
}

struct EvalMatch : ::testing::Test {
    void SetUp() override {
        test::use_content();
        // A shelf over the sea on the right: seat 1 stands at its edge.
        auto land = test::flat_land(960, 480, 400);
        for (int x = 700; x < 960; ++x)
            for (int y = 0; y < 480; ++y) land->set_pixel(x, y, Color8{0, 0, 0, 0});
        rig = std::make_unique<test::MatchRig>(StandardRules::build(),
                                               json{{"players", 2}, {"seed", 3}, {"turn_time", 0}}, land, nullptr,
                                               test::assembled());
        ASSERT_TRUE(rig->start());
        rig->tick(30);
    }
    std::unique_ptr<test::MatchRig> rig;
};

TEST_F(EvalMatch, KillsDunksAndOwnSide) {
    Game& g = *rig->game;
    std::vector<BotUnit> all = BotEval::units(g);
    ASSERT_EQ(all.size(), 2u);
    Spell s;
    s.damage_min = 10;
    s.damage_max = 60;
    s.explosion_radius = 40;
    // A kill scores the remaining health + 120 and no dunk bonus.
    all[1].hp = 30;
    s.knockback_force = 2000;
    EXPECT_EQ(BotEval::value(g, 0, s, all[1].pos, "", all), 30 + BotEval::KILL);
    // Knocking only one's own wendrel into the water: -160.
    Spell shove;
    shove.damage_min = 0;
    shove.damage_max = 0;
    shove.explosion_radius = 60;
    shove.knockback_force = 4000;
    std::vector<BotUnit> mine = all;
    mine[0].pos = {690, 384};
    const Point2 left_of_me{mine[0].pos.x - 20, mine[0].pos.y + 10};
    ASSERT_TRUE(BotEval::dunked(g, *g.pixel_terrain(), shove, left_of_me, mine[0]));
    EXPECT_EQ(BotEval::value(g, 0, shove, left_of_me, "", {mine[0]}), -BotEval::SELF_DUNK);
    // Speeds below 1.5 never reach the water.
    EXPECT_FALSE(BotEval::flies_into_sea(g, *g.pixel_terrain(), {690, 384}, 32, {1.0, -1.0}));
    EXPECT_TRUE(BotEval::flies_into_sea(g, *g.pixel_terrain(), {690, 384}, 32, {6.0, -3.0}));
    EXPECT_GT(BotEval::dunk_risk(g, {690, 384}, 32, false), BotEval::dunk_risk(g, {300, 384}, 32, false));
}

TEST_F(EvalMatch, UnitsThatVanishAreLeftOut) {
    Game& g = *rig->game;
    std::vector<BotUnit> all = BotEval::units(g);
    Spell s;
    all[1].node.reset();
    EXPECT_EQ(BotEval::value(g, 0, s, all[1].pos, "", all), 0.0);
}

}  // namespace
}  // namespace qel
