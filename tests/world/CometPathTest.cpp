// The comet's path walked ahead for the marker: the entry into the sky's
// edge, the first sub-step that meets land with the comet's shape, and the
// walk's ends (no land, past the sides).

#include <gtest/gtest.h>

#include <memory>

#include "core/PixelTerrain.h"
#include "platform/image/Image.h"
#include "world/CometPath.h"

namespace qel {
namespace {

std::unique_ptr<PixelTerrain> land(int w, int h, int ground) {
    auto img = std::make_shared<Image>(w, h, Color8{0, 0, 0, 0});
    for (int x = 0; x < w; ++x)
        for (int y = ground; y < h; ++y) img->set_pixel(x, y, Color8{90, 140, 60, 255});
    auto t = std::make_unique<PixelTerrain>();
    PixelTerrain::InitOptions o;
    o.hollowed = true;
    t->init_from_image(std::move(img), o);
    return t;
}

const std::vector<Vec2i> POINT{Vec2i{0, 0}};

TEST(CometPath, EntersAtTheSkyEdgeAndStrikesTheFirstLandItsShapeMeets) {
    const auto t = land(960, 480, 400);
    struct Case {
        double x, h;
        std::vector<Vec2i> shape;
        double first_land_y;  // the highest y the impact may have
    };
    const Case cases[] = {
        {500.0, 6.0, POINT, 400.0},                        // even x: from the right
        {501.0, 6.0, POINT, 400.0},                        // odd x: from the left
        {480.0, 0.0, POINT, 400.0},                        // no drift: straight down
        {500.0, 6.0, {Vec2i{0, 0}, Vec2i{0, 12}}, 388.0},  // a taller shape meets land sooner
    };
    for (const Case& k : cases) {
        const CometPrediction p = CometPath::predict(t.get(), k.shape, k.x, 240.0, k.h);
        EXPECT_GE(p.entry.y, CometPath::ENTRY_Y) << k.x;
        EXPECT_LT(p.entry.y, CometPath::ENTRY_Y + CometPath::COMET_STEP + 0.001) << "the first sub-step below";
        ASSERT_TRUE(p.impact.has_value()) << k.x;
        EXPECT_GE(p.impact->y, k.first_land_y) << k.x;
        EXPECT_LT(p.impact->y, k.first_land_y + CometPath::COMET_STEP + 0.001) << k.x;
        const double side = CometPath::side_of(k.x);
        if (k.h == 0.0) {
            EXPECT_DOUBLE_EQ(p.entry.x, k.x);
            EXPECT_DOUBLE_EQ(p.impact->x, k.x);
        } else {
            // Launched from the far side: the entry lies opposite the side sign, seen from the impact.
            EXPECT_LT((p.entry.x - p.impact->x) * side, 0.0) << k.x;
        }
    }
    EXPECT_DOUBLE_EQ(CometPath::side_of(500.0), -1.0);
    EXPECT_DOUBLE_EQ(CometPath::side_of(501.7), 1.0);
}

TEST(CometPath, AMissKeepsTheEntryAndEndsTheWalk) {
    const auto empty = land(960, 480, 480);  // no land at all
    const CometPrediction p = CometPath::predict(empty.get(), POINT, 500.0, 240.0, 6.0);
    EXPECT_FALSE(p.impact.has_value());
    EXPECT_GE(p.entry.y, CometPath::ENTRY_Y);
    // Without a terrain the walk ends at once below the (empty) arena: the default entry.
    const CometPrediction none = CometPath::predict(nullptr, POINT, 500.0, 240.0, 6.0);
    EXPECT_FALSE(none.impact.has_value());
    EXPECT_DOUBLE_EQ(none.entry.x, 500.0);
    EXPECT_DOUBLE_EQ(none.entry.y, CometPath::ENTRY_Y);
    // A shape of no points meets nothing.
    const auto t = land(960, 480, 400);
    EXPECT_FALSE(CometPath::predict(t.get(), {}, 500.0, 240.0, 6.0).impact.has_value());
}

}  // namespace
}  // namespace qel
