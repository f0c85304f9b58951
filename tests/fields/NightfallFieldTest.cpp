/*
 * Tests the night field's picture: which units give light, how dark it gets for each kind of
 * viewer, and how it fades in. The viewer's side comes from a callback that frame() consults, and
 * frame() then refreshes the lights and the darkness. The picture runs on these calls, while the
 * field's step count stays at 0.
 */
#include <gtest/gtest.h>

#include "fields/FieldsFixture.h"
#include "fields/NightfallField.h"

namespace qel::test {
namespace {

TEST(NightfallLights, TheViewersLivingUnitsLightTheNightAndSpectatorsGetNone) {
    Arena a;
    Player& mine = a.seat(100, 300);
    Player& theirs = a.seat(500, 300);
    Player& fallen = a.seat(700, 300);
    Creature* pet = minion_of(a, 0, Vec2{300, 280});
    ASSERT_NE(pet, nullptr);
    fallen.hp = 0;
    // Zero health alone is not enough: this check is what records the player as dead.
    a.m.check_win_condition();
    ASSERT_TRUE(a.m.player_dead(2));
    (void)theirs;
    NightfallField* n = NightfallField::make(a.combat(), 1);
    EXPECT_TRUE(NightfallField::night(a.combat()));

    struct Case {
        int side;
        int count;
        float dark;
    };
    for (const Case& c : {Case{0, 2, 0.86f}, Case{2, 0, 0.86f}, Case{-1, 0, 0.35f}}) {
        n->viewer_side = [&c] { return c.side; };
        // Skips the fade-in, so the darkness is the final one for this side.
        n->_fade = 1.0;
        n->frame(1.0 / 60.0);
        EXPECT_EQ(n->light_count(), c.count) << c.side;
        EXPECT_FLOAT_EQ(n->dark(), c.dark) << c.side;
        EXPECT_EQ(n->lights().size(), 48u);
    }
    // The loop's callback refers to a case that is gone by now, so it must be replaced before the
    // next frame().
    n->viewer_side = [] { return 0; };
    n->frame(1.0 / 60.0);
    // Each light takes two floats, its x first, and unused places hold 0.
    EXPECT_EQ(n->lights()[0], mine.position.x);
    EXPECT_EQ(n->lights()[2], pet->position.x);
    EXPECT_EQ(n->lights()[4], 0.0f);
    (void)fallen;
}

TEST(NightfallFade, TheNightComesInOverTwoThirdsOfASecond) {
    Arena a;
    a.seat(100, 300);
    NightfallField* n = NightfallField::make(a.combat(), 0);
    // Twenty ticks are 1/3 s at 1.5 per second, giving 0.5. The next forty would reach 1.5, so the
    // exact 1.0 shows the cap.
    for (int i = 0; i < 20; ++i) n->frame(1.0 / 60.0);
    EXPECT_NEAR(n->_fade, 0.5, 1e-12);
    for (int i = 0; i < 40; ++i) n->frame(1.0 / 60.0);
    EXPECT_EQ(n->_fade, 1.0);
    EXPECT_FLOAT_EQ(n->dark(), 0.35f);
}

TEST(NightfallClock, ItNeverStepsNorEnds) {
    Arena a(nullptr);
    NightfallField* n = NightfallField::make(a.combat(), 0);
    for (int i = 0; i < 120; ++i) a.combat().frame_step();
    turn_start(a.combat(), 0);
    EXPECT_EQ(n->steps(), 0);
    EXPECT_FALSE(n->field_gone());
    ASSERT_NE(n->night_view(), nullptr);
    EXPECT_EQ(n->night_view()->name(), "NightView");
}

}  // namespace
}  // namespace qel::test
