// The behaviours' drawing in one fixed scene drawn by the GL renderer: the
// dynamite stick, the cuckoo bird with its arena icon, a maelstrom's spray
// comets and Ocean's Fury's waves at both edges. Pixels are checked at
// chosen points; the picture is kept as test-output/spells/behaviours.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "combat/Projectile.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/scene/SceneTree.h"
#include "spells/cogs/CuckooBird.h"
#include "spells/seas/OceansFuryWaves.h"
#include "spells/seas/SprayField.h"
#include "spells/stone/KablamBehavior.h"

namespace qel {
namespace {

constexpr int W = 320, H = 240;

using test::shared_window;

bool black(const Image& img, int x, int y) {
    const Color8 p = img.get_pixel(x, y);
    return p.r + p.g + p.b < 12;
}

bool bluish(const Image& img, int x, int y) {
    const Color8 p = img.get_pixel(x, y);
    return p.b > 100 && p.b > p.r + 40;
}

TEST(BehaviourScreen, StickBirdSprayAndWavesDrawWhereTheirRulesPlaceThem) {
    if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    GlCanvasRenderer renderer;
    ASSERT_TRUE(renderer.init());
    SceneTree tree;
    Node* root = tree.root();

    auto* stick = static_cast<Node2D*>(root->add(KablamBehavior::make_stick()));
    stick->set_position({30, 30});

    auto bird_node = std::make_unique<CuckooBird>();
    CuckooBird* bird = bird_node.get();
    root->add(std::move(bird_node));
    bird->start(100, 60, "Rod'Or Areririd");
    bird->on_fixed_process(0.0);

    auto* spray = static_cast<SprayField*>(root->add(std::make_unique<SprayField>()));
    spray->add(200, 60, 0.0, -3.0, 0);
    spray->add(240, 60, 3.0, 0.0, 0);
    spray->queue_redraw();

    // The waves lie beyond the arena's edges: a narrow arena seen from 384 px
    // to its left brings both copies onto the picture.
    Projectile emitter;
    emitter.tick_count = 0;
    auto* offset = static_cast<Node2D*>(root->add(std::make_unique<Node2D>("View")));
    offset->set_position({384, 0});
    auto* waves = static_cast<OceansFuryWaves*>(offset->add(std::make_unique<OceansFuryWaves>(&emitter, -448, 100)));
    waves->set_top_level(false);

    const TextureHandle target = renderer.create_render_target(W, H);
    const CanvasFrame frame = CanvasFrameBuilder::build(tree, {W, H});
    ASSERT_TRUE(renderer.begin_target(target, Color::black()));
    renderer.draw_frame(frame);
    const Image shot = renderer.read_pixels();
    renderer.release_render_target(target);
    const auto out = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "spells";
    std::filesystem::create_directories(out);
    ImageIO::save_png((out / "behaviours.png").string(), shot);
    SpellLoader::set_content(nullptr);

    // The stick: row 0 spans x 5..9, row 7 the whole width.
    EXPECT_TRUE(black(shot, 30 - 7 + 4, 30 - 7));
    EXPECT_FALSE(black(shot, 30 - 7 + 5, 30 - 7));
    EXPECT_FALSE(black(shot, 30 - 7, 30));
    EXPECT_TRUE(black(shot, 30 - 7, 30 - 3));
    // The bird, mirrored at rest (vx 0): its body left of its centre column.
    EXPECT_FALSE(black(shot, 100 - 1, 60 + 2));
    // Its icon (cell 85) beside it, 10 px across, and its mirror.
    int icon = 0;
    for (int y = 40; y < 50; ++y)
        for (int x = 106; x < 116; ++x) icon += black(shot, x, y) ? 0 : 1;
    EXPECT_GT(icon, 20);
    // Spray comets: heads at the particles, tails behind them.
    EXPECT_TRUE(bluish(shot, 200, 60));
    EXPECT_TRUE(bluish(shot, 200, 64)) << "moving up: the tail hangs below";
    EXPECT_TRUE(bluish(shot, 236, 60)) << "moving right: the tail trails left";
    EXPECT_TRUE(black(shot, 200, 52));
    // Both edges' waves.
    EXPECT_TRUE(bluish(shot, 10, 135));
    EXPECT_TRUE(bluish(shot, W - 10, 135));
    EXPECT_TRUE(black(shot, W / 2, 20));
}

}  // namespace
}  // namespace qel
