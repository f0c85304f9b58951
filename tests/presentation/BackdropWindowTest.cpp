// The ten arena backdrops drawn by the match's background layer in a real
// window: the sky gradient where the picture is clear, the picture's own
// pixels where it is land (no blur), the arcane tint greying it. Pictures
// are kept as test-output/looks/backdrop_<arena>.png.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/ArenaBackdrop.h"
#include "presentation/LookShaders.h"
#include "presentation/MatchBackdrop.h"
#include "ui/UiLookTables.h"

namespace qel {
namespace {

::testing::AssertionResult near(Color8 got, Color8 want, int tol) {
    // Alpha is left out of the comparison. The bytes are promoted to int before the subtraction,
    // so a difference can be negative without wrapping.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " want "
                                         << int(want.r) << "," << int(want.g) << "," << int(want.b);
}

// Alpha is set to 255 whatever the colour holds.
Color8 bytes(Color c) {
    uint8_t b[4];
    c.to_rgba8(b);
    return {b[0], b[1], b[2], 255};
}

TEST(BackdropWindow, EveryArenaShowsItsSkyAndItsPicture) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    LookShaders::reset();
    SceneTree tree;
    GlFrameLoop loop{tree};
    if (!test::open_hidden(loop, 960, 540)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    auto* b = tree.root()->add(std::make_unique<MatchBackdrop>(TextureRegistry::shared()));
    b->viewport_size = [] { return Vector2{960, 540}; };
    // Without blur a pixel on the screen can be compared with a single pixel of the picture.
    b->set_background_blur(0);
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "looks";
    std::filesystem::create_directories(dir);
    for (const MapBackdrop& m : UiLookTables::MAP_BACKDROPS) {
        const ArenaBackdrop look = ArenaBackdrop::for_scene(m.key);
        b->set_backdrop(look);
        ASSERT_TRUE(b->picture().valid()) << m.key;
        // One frame is drawn with the new backdrop before the capture is requested; the request
        // then applies to the frame after it, so the order of these calls matters.
        loop.frame(1.0 / 60);
        loop.capture_next_frame();
        loop.frame(1.0 / 60);
        const Image shot = loop.captured();
        ASSERT_EQ(shot.width(), 960);
        ImageIO::save_png((dir / ("backdrop_" + std::string(m.key) + ".png")).string(), shot);
        const Image pic = ImageIO::load((std::filesystem::path(QEL_CONTENT_DIR) / look.background_texture).string());
        // The pictures are 960 wide like the view and drawn at scale 1, so x is the same in both
        // and only y shifts. With an offset of -300, screen row 20 shows picture row 320.
        const int dy = static_cast<int>(look.background_offset_y);
        int sky = 0, land = 0;
        // Samples a coarse grid and stops once three sky and three land points are checked. The
        // margins keep x within the picture even two pixels to either side.
        for (int y = 20; y < 520 && (sky < 3 || land < 3); y += 37)
            for (int x = 30; x < 930 && (sky < 3 || land < 3); x += 53) {
                const int py = y - dy;
                // Rows outside the picture are clamped for the lookup only; the tests on py below
                // still treat them as sky.
                const Color8 p = pic.get_pixel(x, std::clamp(py, 0, pic.height() - 1));
                bool flat = true;  // away from edges, where sampling may round either way
                for (int k = -2; k <= 2; ++k)
                    flat = flat && pic.get_pixel(x + k, std::clamp(py, 0, pic.height() - 1)) == p &&
                           pic.get_pixel(x, std::clamp(py + k, 0, pic.height() - 1)).a == p.a;
                if (!flat) continue;
                // Partly transparent pixels match neither branch, because they show a blend of
                // picture and sky.
                if ((py < 0 || py >= pic.height() || p.a == 0) && sky < 3) {
                    // The half takes the pixel's centre: row 20 gives 20.5 / 540, about 0.038 of
                    // the way from top to bottom colour.
                    const Color want = look.sky_top_color.lerp(look.sky_bottom_color, (y + 0.5f) / 540.0f);
                    EXPECT_TRUE(near(shot.get_pixel(x, y), bytes(want), 3)) << m.key << " sky at " << x << "," << y;
                    ++sky;
                } else if (py >= 0 && py < pic.height() && p.a == 255 && land < 3) {
                    EXPECT_TRUE(near(shot.get_pixel(x, y), p, 2)) << m.key << " land at " << x << "," << y;
                    ++land;
                }
            }
        // Sky points are checked where found, but only land is required.
        EXPECT_GT(land, 0) << m.key;
    }
    // The arcane form greys what lies behind its tint.
    b->set_backdrop(ArenaBackdrop::for_scene("grassy_hills"));
    // Added after the loop, since the tint stays in place and would grey the arenas compared
    // above.
    b->make_child<Node>("ArcaneTint");
    loop.frame(1.0 / 60);
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    const Image grey = loop.captured();
    ImageIO::save_png((dir / "backdrop_arcane.png").string(), grey);
    // A point near the lower edge of the view; in a grey, red and green lie close together.
    const Color8 g = grey.get_pixel(480, 530);
    EXPECT_LT(std::abs(g.r - g.g), 12) << int(g.r) << "," << int(g.g) << "," << int(g.b);
    UserPaths::set_content_root({});
}

}  // namespace
}  // namespace qel
