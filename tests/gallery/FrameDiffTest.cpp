// Frames shrunk and compared as the gallery does: a thin line survives the
// shrinking, and only changes inside the spell's area, outside the caster's
// body and above the noise count.

#include <gtest/gtest.h>

#include "FrameDiff.h"

namespace qel {
namespace {

TEST(FrameDiff, AOnePixelLineSurvivesTheShrinking) {
    Image frame(64, 32, Color8{0, 0, 0, 255});
    for (int x = 0; x < 64; ++x) frame.set_pixel(x, 9, Color8{255, 255, 255, 255});
    const Image small = FrameDiff::shrunk(frame, 4);
    ASSERT_EQ(small.width(), 16);
    ASSERT_EQ(small.height(), 8);
    // A quarter of each box of the line's row is white: the mean shows it.
    EXPECT_GT(small.get_pixel(5, 2).r, FrameDiff::CHANNEL_STEP);
    EXPECT_EQ(small.get_pixel(5, 3).r, 0);
}

TEST(FrameDiff, CountsChangesInsideTheAreaAboveTheNoise) {
    const Image base(20, 20, Color8{100, 100, 100, 255});
    Image drawn = base;
    drawn.fill_rect({2, 2, 4, 4}, Color8{200, 100, 100, 255});    // 16 pixels drawn
    drawn.fill_rect({12, 12, 3, 3}, Color8{110, 110, 110, 255});  // noise
    struct Case {
        const char* what;
        RectI area;
        int changed;
    };
    const Case cases[] = {
        {"the whole picture", {0, 0, 20, 20}, 16}, {"half of the drawing", {0, 0, 4, 20}, 8},
        {"only the noise", {10, 10, 10, 10}, 0},   {"an area reaching past the picture", {-5, -5, 100, 100}, 16},
        {"an empty area", {3, 3, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrameDiff::changed(drawn, base, c.area), c.changed);
    }
    // The caster's own body is left out of the count.
    EXPECT_EQ(FrameDiff::changed(drawn, base, {0, 0, 20, 20}, {2, 2, 2, 4}), 8);
    EXPECT_EQ(FrameDiff::changed(drawn, Image(10, 10), {0, 0, 10, 10}), -1) << "pictures of other sizes";
}

}  // namespace
}  // namespace qel
