// What the drawn spellbook paints with: text sizes under the menu's text
// scale, the glow picture and the kept rounded boxes.

#include <gtest/gtest.h>

#include "progression/SpellbookArt.h"

namespace qel::test {
namespace {

TEST(SpellbookArt, TextFollowsTheMenuScaleUpToTheCap) {
    const struct {
        double size, scale;
        bool display;
        double want;
    } cases[] = {
        {20, 1.0, false, 20}, {20, 0.9, false, 18}, {20, 1.3, false, 26}, {20, 1.5, false, 26},  // capped
        {30, 1.5, true, 30},  // the display font is never scaled
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SpellbookArt::scaled_size(c.size, c.scale, c.display), c.want) << c.size << " at " << c.scale;
}

TEST(SpellbookArt, ALineShrinksByHalfStepsButNotBelowItsOwnSize) {
    // A line 10 pixels wide per size unit.
    const auto width = [](double s) { return s * 10.0; };
    const struct {
        double max_width, want;
    } cases[] = {
        {-1, 26},                           // no limit: the scaled size
        {1000, 26},                         // fits already
        {235, 23.5}, {230, 23}, {100, 20},  // never below the unscaled size, even when it does not fit
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SpellbookArt::fitted_size(20, 1.5, false, c.max_width, width), c.want) << c.max_width;
}

TEST(SpellbookArt, TheGlowFadesFromItsCentreToClear) {
    const Image g = SpellbookArt::glow_image();
    ASSERT_EQ(g.width(), SpellbookArt::GLOW_SIDE);
    ASSERT_EQ(g.height(), SpellbookArt::GLOW_SIDE);
    const Color8 centre = g.get_pixel(80, 80);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 255);
    EXPECT_NEAR(centre.a, 0.75 * 255, 3);
    EXPECT_LT(g.get_pixel(120, 80).a, centre.a);
    EXPECT_GT(g.get_pixel(120, 80).a, 0);
    EXPECT_EQ(g.get_pixel(0, 0).a, 0);
    EXPECT_LE(g.get_pixel(159, 80).a, 2);
}

TEST(SpellbookArt, OneBoxPerLook) {
    SpellbookArt art;
    const Color fill{0.1f, 0.2f, 0.3f, 0.8f};
    const StyleBoxRef a = art.box(fill, 14, Color{1, 1, 1, 1}, 1.0f);
    EXPECT_EQ(art.box(fill, 14, Color{1, 1, 1, 1}, 1.0f), a);
    EXPECT_NE(art.box(fill, 12, Color{1, 1, 1, 1}, 1.0f), a);
    EXPECT_NE(art.box(fill, 14, Color{1, 1, 1, 1}, 2.0f), a);
    EXPECT_NE(art.box(fill, 14, Color{1, 0, 0, 1}, 1.0f), a);
    EXPECT_EQ(art.boxes_made(), 4u);
    // Many fading looks never grow the cache past its bound.
    for (int i = 0; i < 2000; ++i) art.box(Color{1, 1, 1, static_cast<float>(i % 256) / 255.0f}, i % 9, fill, 0);
    EXPECT_LE(art.boxes_made(), SpellbookArt::MAX_BOXES);
}

}  // namespace
}  // namespace qel::test
