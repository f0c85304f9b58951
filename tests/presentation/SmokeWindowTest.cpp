// Smoke and night on a real screen: three figures drawn as the smoke view
// leaves them (seen, seen faint by their own side, hidden). The hidden one
// leaves the background untouched, the faint one is a blend between the
// background and the seen one's colours. The picture is kept as
// test-output/smoke/figures.png.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/NullLookPorts.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/OutfitPictures.h"
#include "presentation/WendrelLook.h"
#include "world/SmokeRules.h"

namespace qel {
namespace {

TEST(SmokeWindow, AHiddenFigureLeavesTheBackgroundAFaintOneBlends) {
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    OutfitPictures::reset_caches();
    SceneTree tree;
    GlFrameLoop loop{tree};
    if (!test::open_hidden(loop, 640, 360)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    TextureRegistry& textures = TextureRegistry::shared();

    // The same figure three times, 200 px apart, at the view's three opacities.
    const float opacity[3] = {1.0f, static_cast<float>(SmokeRules::SEEN_HIDDEN), 0.0f};
    for (int i = 0; i < 3; ++i) {
        auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
        p->set_player_index(0);  // one seat colour, so the three differ only by opacity
        Outfit o = Outfit::from_dict(Outfit::new_player_dict());
        o.primary_color = Color{0.9f, 0.2f, 0.1f};
        p->set_outfit(o);
        p->CHARACTER_SIZE = 64;
        p->position = Vec2(120.0f + 200.0f * i, 180.0f);
        auto* look = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
        look->sync();
        look->set_modulate(Color{1.0f, 1.0f, 1.0f, opacity[i]});
    }
    for (int i = 0; i < 3; ++i) loop.frame(1.0 / 60);
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    const Image shot = loop.captured();
    ASSERT_FALSE(shot.empty());
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "smoke";
    std::filesystem::create_directories(dir);
    ImageIO::save_png((dir / "figures.png").string(), shot);

    const Color8 background = shot.get_pixel(5, 5);
    int seen = 0, blended = 0, hidden_marks = 0;
    for (int y = 120; y < 240; ++y)
        for (int x = -60; x < 60; ++x) {
            const Color8 a = shot.get_pixel(120 + x, y);
            const Color8 b = shot.get_pixel(320 + x, y);
            const Color8 c = shot.get_pixel(520 + x, y);
            if (c != background) ++hidden_marks;
            if (a == background) continue;
            ++seen;
            // The faint copy shows, but neither as the seen one nor as the background.
            if (b != a && b != background) ++blended;
        }
    EXPECT_GT(seen, 100) << "the seen figure draws";
    EXPECT_EQ(hidden_marks, 0) << "the hidden figure draws nothing";
    EXPECT_GT(blended, seen * 9 / 10) << "the faint figure blends at the view's opacity";
}

}  // namespace
}  // namespace qel
