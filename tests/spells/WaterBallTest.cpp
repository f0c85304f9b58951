/*
 * Drives a water ball's behaviour through its two endings, a splash at the water's surface and a
 * blast in the air, and checks the drops each throws. The expected speeds come from a copy of the
 * match's random sequence taken just before the drops are made, so the tests fix the order of the
 * draws as well as the formulas.
 */
#include <cmath>

#include "core/DetMath.h"
#include "core/Water.h"
#include "spells/SpellAngles.h"
#include "SpellsFixture.h"
#include "units/UnitMatch.h"

namespace qel::test {
namespace {

// Notes the drops that balls announce and counts their blasts, so a splash can be told from a
// blast.
class WaterBall : public SpellsTest {
protected:
    void SetUp() override {
        SpellsTest::SetUp();
        drop = blast_spell(5, 6.0);
        // A copy of its own, so a test can change the behaviour or the drop.
        ball_record = std::make_shared<Spell>(*blast_spell(20, 20.0));
        ball_record->behavior_script.name = "water_ball_behavior";
        ball_record->secondary_spell = drop;
    }
    Projectile* ball(Point2 at, Point2 v) {
        Projectile* p = shot(ball_record, at, v);
        p->child_projectile_spawned.connect([this](Projectile* k) {
            // Announced drops are also passed on to the combat, which is why a test can then find
            // them active.
            announced.push_back(k);
            arena.combat()._on_carpet_bomb_dropped(k);
        });
        p->exploded.connect([this](Point2, double, const Spell*, UnitRef, Point2) { ++blasts; });
        return p;
    }
    double surface() { return arena.m.water()->water_y_position + 32.0; }
    SpellPtr drop;
    SpellPtr ball_record;
    std::vector<Projectile*> announced;
    int blasts = 0;
};

TEST_F(WaterBall, BelowTheSurfaceItSplashesFortySkimmedDropsWithoutABlast) {
    Projectile* p = ball({200, surface() + 3.0}, {0.0, 5.0});
    Pcg32 draws = sequence();
    p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_TRUE(p->has_exploded);
    EXPECT_TRUE(p->due_free());
    EXPECT_EQ(blasts, 0);
    ASSERT_EQ(announced.size(), 40u);
    // Each drop takes three draws in this order: angle, sideways speed, upward speed. The speeds
    // go from 0 to 127 * 0.5 / 16 = 3.96875, so every drop moves right by at least 1/16 and up by
    // at least 5.
    for (Projectile* k : announced) {
        const double a = draws.next_real() * SpellAngles::TWO_PI;
        const double sx = (draws.next_u32() % 128u) * 0.5 / 16.0;
        const double sy = (draws.next_u32() % 128u) * 0.5 / 16.0;
        EXPECT_EQ(k->position, (Point2{200, surface()})) << "put back on the surface";
        EXPECT_EQ(k->vel_x, 1.0 / 16.0 + std::fabs(sx * DetMath::sin(a)));
        EXPECT_EQ(k->vel_y, -5.0 - std::fabs(sy * DetMath::cos(a)));
        EXPECT_TRUE(k->get_tag("skimmed", false).get<bool>());
        EXPECT_TRUE(active(k));
    }
}

TEST_F(WaterBall, AboveTheSurfaceOrWithoutADropItFliesOn) {
    Projectile* high = ball({200, surface() - 1.0}, {1.0, 1.0});
    high->behavior_node->tick(*high, Projectile::TICK_DELTA);
    EXPECT_FALSE(high->has_exploded);
    EXPECT_FALSE(high->behavior_node->on_left_arena(*high));
    // Balls share this record, so the change reaches those made earlier too; the high one has been
    // checked by now.
    ball_record->secondary_spell = nullptr;
    Projectile* dry = ball({200, surface() + 10.0}, {1.0, 1.0});
    dry->behavior_node->tick(*dry, Projectile::TICK_DELTA);
    EXPECT_FALSE(dry->has_exploded);
    EXPECT_TRUE(announced.empty());
}

TEST_F(WaterBall, ItsBlastThrowsSeventeenDropsAtTheEndOfTheStep) {
    Projectile* p = ball({300, 100}, {-2.0, 3.0});
    p->_explode();
    EXPECT_TRUE(announced.empty());
    // Copied after the explosion but before the deferred work, which is where the drops take their
    // draws.
    Pcg32 draws = sequence();
    arena.combat().run_deferred();
    ASSERT_EQ(announced.size(), 17u);
    for (Projectile* k : announced) {
        // The angle covers up to one and a half turns: a draw of 4096 gives 0.75 of a turn.
        const double a = (draws.next_u32() % 8192u) * 1.5 / 8192.0 * SpellAngles::TWO_PI;
        const double sx = (draws.next_u32() % 128u) * 0.5 / 16.0;
        const double sy = (draws.next_u32() % 128u) * 0.5 / 16.0;
        EXPECT_EQ(k->vel_x, -2.0 - std::fabs(sx * DetMath::sin(a)));
        EXPECT_EQ(k->vel_y, 3.0 + sy * DetMath::cos(a) - 4.0);
        EXPECT_FALSE(k->has_tag("skimmed"));
    }
}

}  // namespace
}  // namespace qel::test
