// Falls that meet land and units with their own picture's shape: the cog
// that settles into the land, the comet that bursts into ice fragments.

#include "spells/cogs/CogFallBehavior.h"
#include "spells/cogs/PictureContact.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

constexpr const char* COG = "Spells/Book of Cogs/Spells/cog_fall";
constexpr const char* COMET = "Spells/Book of Frost/Spells/comet_drop";

class ShapedFalls : public SpellsTest {
protected:
    // Launches a record and records how it ends: each explosion signal adds one to blasts and
    // keeps the unit it names.
    Projectile* fall(const char* path, Point2 at, Point2 v = {}) {
        Projectile* p = shot(content_record(path), at, v);
        p->game_ref = &arena.combat();
        p->exploded.connect([this](Point2, double, const Spell*, UnitRef hit, Point2) {
            ++blasts;
            last_hit = hit;
        });
        return p;
    }
    // Not reset between shots, so a test that flies several sees their sum.
    int blasts = 0;
    UnitRef last_hit;
};

TEST_F(ShapedFalls, ACogLyingFlatIsStampedOnceItsAgePassesTwoHundred) {
    for (int start_age : {150, 201}) {
        // The start age also shifts the column, to 350 and then 401, so the second cog does not
        // land where the first was stamped.
        Projectile* p = fall(COG, {200.0 + start_age, 250});
        auto& cog = dynamic_cast<CogFallBehavior&>(*p->behavior_node);
        // Down onto the ground first.
        for (int i = 0; i < 60; ++i) p->behavior_node->tick(*p, Projectile::TICK_DELTA);
        ASSERT_FALSE(p->has_exploded);
        // Set only after the landing, so the steps spent falling do not count toward the age under
        // test.
        cog.set_age(start_age);
        int steps = 0;
        // The limit turns a cog that never settles into a failed check instead of an endless loop.
        while (!p->has_exploded && steps < 200) {
            p->behavior_node->tick(*p, Projectile::TICK_DELTA);
            ++steps;
        }
        EXPECT_TRUE(cog.stamped) << start_age;
        EXPECT_EQ(blasts, 0);
        if (start_age == 201) {
            EXPECT_EQ(steps, 2) << "the resting touch sets 300, stamped at the next step";
        } else {
            // From 150 it takes 50 steps to reach 200, and a resting touch counts only beyond
            // that.
            EXPECT_GT(steps, 50) << "lies still until past 200";
        }
    }
}

TEST_F(ShapedFalls, ACogOnAUnitExplodesAndIsStampedToo) {
    Player& w = arena.seat(400, 300);
    // Starts 60 px above the body's centre and sinks at 4 px a step or faster, so contact comes
    // well within the 40 steps allowed.
    Projectile* p = fall(COG, {400, w.position.y - 60.0}, {0, 4});
    for (int i = 0; i < 40 && !p->has_exploded; ++i) p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_EQ(blasts, 1);
    EXPECT_EQ(last_hit.player(), &w);
    EXPECT_TRUE(dynamic_cast<CogFallBehavior&>(*p->behavior_node).stamped);
}

TEST_F(ShapedFalls, ACometBurstsIntoTenFragmentsAtItsFirstContact) {
    Projectile* p = fall(COMET, {400, 250}, {0, 9.75});
    auto& comet = dynamic_cast<CometBehavior&>(*p->behavior_node);
    for (int i = 0; i < 40 && !p->has_exploded; ++i) p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_EQ(blasts, 1);
    ASSERT_FALSE(comet.burst_centre.is_none());
    EXPECT_LT(comet.burst_centre.y, 300.0);
    // Copied after the burst but before the deferred work runs, because the fragments take their
    // draws there. A copy taken later would already be past them.
    const Pcg32 draws = sequence();
    arena.combat().run_deferred();
    const auto frags = shots_of(content_record("Spells/Book of Frost/Spells/ice_ball_fragment_icebomb"));
    ASSERT_EQ(frags.size(), 10u);
    Pcg32 d = draws;
    // The first draw is scaled to a full turn in radians. Sine gives x and cosine y at speed 8,
    // with 4 taken off y as an upward kick; a draw of 0 would give (0, 4).
    const double a = d.next_real() * 6.283185307179586476925286766559;
    EXPECT_DOUBLE_EQ(frags[0]->vel_x, DetMath::sin(a) * 8.0);
    EXPECT_DOUBLE_EQ(frags[0]->vel_y, DetMath::cos(a) * 8.0 - 4.0);
    EXPECT_EQ(frags[0]->position, comet.burst_centre) << "from the sub-step point";
}

TEST_F(ShapedFalls, TheSilhouetteIsTheRimAndEveryFourthPixel) {
    // Every pixel is opaque, so the shape is limited by the sampling alone. The rim has 4 times 8
    // pixels, and of the columns and rows 0, 4 and 8 only 4 lies inside it.
    Image img(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) img.set_pixel(x, y, Color8{255, 255, 255, 255});
    const auto shape = PictureContact::silhouette(img);
    // 32 rim pixels plus the inner (4, 4).
    EXPECT_EQ(shape.size(), 33u);
    // Offsets are taken from the middle pixel (4, 4), so the top left corner becomes (-4, -4) and
    // comes first.
    EXPECT_EQ(shape.front(), (Vec2i{-4, -4}));
    EXPECT_NE(std::find(shape.begin(), shape.end(), Vec2i{0, 0}), shape.end());
}

}  // namespace
}  // namespace qel::test
