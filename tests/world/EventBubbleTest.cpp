#include <gtest/gtest.h>

#include "platform/image/Image.h"
#include "world/EventBubble.h"

namespace qel {
namespace {

constexpr int C = EventBubble::HALF;  // centre pixel

TEST(EventBubble, BaseLayerEdgeBodyAndClearBand) {
    const auto base = EventBubble::picture(90, EventBubble::LAYER_BASE);  // tail pointing down
    ASSERT_EQ(base->width(), 59);
    ASSERT_EQ(base->height(), 59);
    const Color8 centre = base->get_pixel(C, C);
    EXPECT_EQ(centre.r, 23);
    EXPECT_EQ(centre.g, 18);
    EXPECT_EQ(centre.b, 31);
    EXPECT_EQ(centre.a, 255);
    // Row C to the left: x = C-20 is the disc's last pixel (400 <= 420), an edge.
    EXPECT_EQ(base->get_pixel(C - 20, C), (Color8{0, 0, 0, 255}));
    EXPECT_EQ(base->get_pixel(C - 21, C).a, 0);          // outside
    EXPECT_EQ(base->get_pixel(C - 19, C).a, 0);          // band: clear in the base
    EXPECT_EQ(base->get_pixel(C - 17, C).a, 255);        // 289: still body
    // The tail below the disc: along 24 straight down lies inside, as band
    // (clear in the base, grey in the band layer).
    EXPECT_EQ(base->get_pixel(C, C + 24).a, 0);
    EXPECT_EQ(EventBubble::picture(90, EventBubble::LAYER_BAND)->get_pixel(C, C + 24).a, 255);
    EXPECT_EQ(base->get_pixel(C, C - 24).a, 0);
    EXPECT_EQ(base->get_pixel(C, C + 29), (Color8{0, 0, 0, 255}));  // tip
}

TEST(EventBubble, BandIsLitFromTheUpperLeftAndShineSitsThere) {
    const auto band = EventBubble::picture(90, EventBubble::LAYER_BAND);
    const auto shine = EventBubble::picture(90, EventBubble::LAYER_SHINE);
    // Upper-left band pixel faces the light, lower-right away from it.
    const Color8 lit = band->get_pixel(C - 11, C - 15);
    const Color8 dark = band->get_pixel(C + 11, C + 15);
    EXPECT_EQ(lit.a, 255);
    EXPECT_EQ(dark.a, 255);
    EXPECT_GT(lit.r, dark.r);
    EXPECT_EQ(band->get_pixel(C, C).a, 0);
    // Outer band pixel facing the light: opacity 0.55 * (f - 0.55) / 0.45 + 0.2.
    const Color8 s = shine->get_pixel(C - 12, C - 15);
    EXPECT_EQ(s.r, 255);
    EXPECT_EQ(s.a, 191);
    EXPECT_EQ(shine->get_pixel(C - 11, C - 15).a, 0);  // nothing outside two pixels away
    EXPECT_EQ(shine->get_pixel(C + 12, C + 15).a, 0);  // faces away from the light
}

TEST(EventBubble, CachedByWholeDegreesAndLayer) {
    EXPECT_EQ(EventBubble::picture(45, 0), EventBubble::picture(405, 0));
    EXPECT_NE(EventBubble::picture(45, 0), EventBubble::picture(45, 1));
    EXPECT_EQ(EventBubble::picture(45, 7), nullptr);
    EXPECT_EQ(EventBubble::degrees_of(0.0, 1.0), 90);
    EXPECT_EQ(EventBubble::degrees_of(-1.0, 0.0), 180);
    EXPECT_EQ(EventBubble::degrees_of(0.0, -1.0), 270);
}

}  // namespace
}  // namespace qel
