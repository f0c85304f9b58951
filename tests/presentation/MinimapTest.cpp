// The minimap: its size for an arena, the exact recolouring of the
// thumbnail, the sky, the camera rectangle, which units it shows, and the
// camera taken by hand.

#include <gtest/gtest.h>

#include "presentation/GameCamera.h"
#include "presentation/Minimap.h"
#include "presentation/MinimapPicture.h"

namespace qel {
namespace {

// The size fits a 300 x 150 box and keeps the arena's aspect. 3840 x 480 is limited by its width,
// so it is 480 x 300 / 3840 = 37.5 high; 960 x 960 is limited by its height and becomes 150 x 150.
// A width of zero gives no aspect, and the whole box comes back.
TEST(MinimapTest, SizeFollowsTheArenaAspect) {
    struct Case {
        Vector2 arena, size;
    };
    for (const Case c : {Case{{1920, 960}, {300, 150}}, Case{{3840, 480}, {300, 37.5f}}, Case{{960, 960}, {150, 150}},
                         Case{{0, 960}, {300, 150}}}) {
        EXPECT_EQ(MinimapPicture::size_for(c.arena), c.size) << c.arena.x << " x " << c.arena.y;
    }
}

TEST(MinimapTest, PixelsAreRecolouredNeutralAndFireToExactValues) {
    using P = MinimapPicture::Palette;
    const Color8 in{200, 100, 50, 77};
    struct Case {
        P palette;
        Color8 out;
    };
    // The input's alpha of 77 comes through in these rows. The third field is the amount of fire:
    // 0.5 gives the midpoint between the plain input and the full fire row, (200 + 112) / 2 = 156
    // for red and (50 + 4) / 2 = 27 for blue. The fourth flag changes the result at that same
    // amount.
    const Case cases[] = {
        {P{false, false, 1.0, false}, in},
        {P{true, false, 1.0, false}, {150, 125, 75, 77}},
        {P{true, true, 0.5, false}, {156, 58, 27, 77}},
        {P{true, true, 0.5, true}, {127, 73, 41, 77}},
        {P{true, true, 1.0, false}, {112, 15, 4, 77}},
    };
    for (const Case& c : cases) {
        const Color8 got = MinimapPicture::recolour(in, c.palette);
        EXPECT_EQ(got, c.out) << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

TEST(MinimapTest, ThumbnailIsWholePixelsAtLeastOneAndEmptyForNoTerrain) {
    // One flat colour, so scaling cannot alter a pixel and the palette alone decides the result.
    // The target has another shape than the terrain: the picture is squeezed into it, and 37.5 is
    // cut to 37.
    Image terrain(1920, 960, Color8{200, 100, 50, 255});
    const Image t = MinimapPicture::thumbnail(terrain, {300, 37.5f}, {true, false, 1.0, false});
    EXPECT_EQ(t.width(), 300);
    EXPECT_EQ(t.height(), 37);
    EXPECT_EQ(t.get_pixel(10, 10), (Color8{150, 125, 75, 255}));
    EXPECT_EQ(MinimapPicture::thumbnail(terrain, {0.2f, 0.0f}, {}).width(), 1);
    EXPECT_TRUE(MinimapPicture::thumbnail(Image(), {300, 150}, {}).empty());
}

TEST(MinimapTest, SkyFireMixDimColourAndOnMapRule) {
    const Color fired = MinimapPicture::fire_sky(Color(0.8f, 0.4f, 0.6f, 0.5f), 1.0);
    EXPECT_NEAR(fired.r, 0.45f, 1e-6);
    EXPECT_NEAR(fired.g, 0.1f, 1e-6);
    EXPECT_NEAR(fired.b, 0.05f, 1e-6);
    EXPECT_EQ(fired.a, 0.5f);
    EXPECT_EQ(MinimapPicture::fire_sky(Color(0.8f, 0.4f, 0.6f), 0.0), Color(0.8f, 0.4f, 0.6f));
    // A channel of 128 or more loses 128 and a lower one stays: 255 gives 127, 200 gives 72, 128
    // gives 0, and 60 remains 60.
    EXPECT_EQ(MinimapPicture::dim(Color(1, 0, 0)), Color::from_rgba8(127, 0, 0));
    EXPECT_EQ(MinimapPicture::dim(Color::from_rgba8(200, 128, 60)), Color::from_rgba8(72, 0, 60));

    const Vector2 arena{1920, 960};
    EXPECT_TRUE(MinimapPicture::on_map({100, -500}, arena, false, false)) << "above the top is still shown";
    EXPECT_FALSE(MinimapPicture::on_map({100, 961}, arena, false, false));
    EXPECT_FALSE(MinimapPicture::on_map({-1, 100}, arena, false, false));
    EXPECT_FALSE(MinimapPicture::on_map({1921, 100}, arena, false, false));
    EXPECT_FALSE(MinimapPicture::on_map({100, 100}, arena, true, false)) << "sinking";
    EXPECT_FALSE(MinimapPicture::on_map({100, 100}, arena, false, true)) << "sunk";
}

TEST(MinimapTest, CameraRectangleIsClampedIntoTheMinimap) {
    const Vector2 scale{300.0f / 1920.0f, 150.0f / 960.0f};
    // At zoom 2 the view is 1280 / 2 = 640 world units wide, or 640 x 0.15625 = 100 on the
    // minimap. Its centre lies at 960 x 0.15625 = 150, so the left edge is at 100.
    const Rect2 r = MinimapPicture::camera_rect({960, 480}, 2.0f, {1280, 720}, scale, {300, 150});
    EXPECT_NEAR(r.size.x, 100.0f, 1e-4);
    EXPECT_NEAR(r.position.x, 100.0f, 1e-4);
    // Zoomed out past the arena: the rectangle is the whole minimap.
    const Rect2 big = MinimapPicture::camera_rect({960, 480}, 0.1f, {1280, 720}, scale, {300, 150});
    EXPECT_EQ(big.position, Vector2(0, 0));
    EXPECT_EQ(big.size, Vector2(300, 150));
    // The 10 px window covers 2.5 world units, less than half a minimap pixel, so the least size
    // applies. The position is clamped to the minimap's size without taking off the rectangle's
    // own 4, so it lands on the far corner.
    const Rect2 tiny = MinimapPicture::camera_rect({5000, 5000}, 4.0f, {10, 10}, scale, {300, 150});
    EXPECT_EQ(tiny.size, Vector2(4, 4)) << "never below 4 x 4";
    EXPECT_EQ(tiny.position, Vector2(300, 150));
}

TEST(MinimapTest, PressingMovesTheCameraToManualAndDisplaySizeIsBounded) {
    Minimap m;
    GameCamera cam;
    m.camera = &cam;
    m.set_display_size({300, 150});
    EXPECT_EQ(m.minimap_size(), Vector2(300, 150));
    EXPECT_TRUE(m.press({150, 75}, true, false));
    EXPECT_TRUE(cam.manual);
    EXPECT_EQ(cam.position(), Vector2(960, 480));
    // Before the clamp this point stands for world (2560, -64), as one minimap pixel is 6.4 world
    // units.
    EXPECT_TRUE(m.drag_to({400, -10}));
    EXPECT_EQ(cam.position(), Vector2(1920, 0)) << "clamped into the arena";
    // The release is a press call with false as its second argument; it ends the drag.
    m.press({0, 0}, false, false);
    EXPECT_FALSE(m.drag_to({10, 10})) << "no drag after the release";

    m.set_display_size({2, 2});
    EXPECT_EQ(m.minimap_size(), Vector2(8, 8));
    m.set_display_size({100000, 100000});
    EXPECT_EQ(m.minimap_size(), Vector2(480, 240)) << "terrain / 16 x 4";
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// The recorded drawing without a match: the sky gradient, the border and the camera rectangle.
TEST(MinimapTest, DrawsTheSkyBorderAndCameraRectangle) {
    Minimap m;
    GameCamera cam;
    cam.set_position({960, 480});
    m.camera = &cam;
    m.set_display_size({300, 150});
    m._build_sky_gradient();
    m.update_drawing();
    const auto polys = m.commands().of_kind<canvas::Polygon>();
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0]->colors.front(), MinimapPicture::SKY_TOP);
    EXPECT_EQ(polys[0]->colors.back(), MinimapPicture::SKY_BOTTOM);
    const auto rects = m.commands().of_kind<canvas::RectShape>();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->color, Minimap::BORDER_COLOR);
    EXPECT_EQ(rects[1]->color, Minimap::CAMERA_RECT_COLOR);
    EXPECT_FALSE(rects[1]->filled);
    m.show_border = false;
    m.queue_redraw();
    m.update_drawing();
    EXPECT_EQ(m.commands().of_kind<canvas::RectShape>().size(), 1u) << "the classic HUD turns the border off";
}

}  // namespace
}  // namespace qel
