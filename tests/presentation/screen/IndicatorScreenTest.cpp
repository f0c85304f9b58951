// The aim indicators drawn by the real backend: the targeted reticle and a
// bolt's stars from the shipped pictures, the small meter, a green and a red
// slab preview and a dimmed shield from a fixture sheet, on black. Pixels
// are checked at chosen points; the picture is kept as
// test-output/presentation/indicators.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Spell.h"
#include "platform/gl/PixelNear.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/scene/SceneTree.h"
#include "presentation/AimIndicators.h"
#include "presentation/ShieldLooks.h"
#include "presentation/SlabPreview.h"

namespace qel {
namespace {

constexpr int W = 320, H = 240;

using test::shared_window;

TextureHandle shipped(const char* path) {
    const Image img = ImageIO::load((std::filesystem::path(QEL_CONTENT_DIR) / path).string());
    return img.empty() ? TextureHandle{} : TextureRegistry::shared().create(img);
}

int brightness(const Image& img, int x, int y) {
    const Color8 p = img.get_pixel(x, y);
    return p.r + p.g + p.b;
}

using test::near;

AimView aiming(const Spell& s, Vector2 unit, Vector2 pointer) {
    AimView v;
    v.state.spell = &s;
    v.state.aim_phase = true;
    v.unit_active = true;
    v.body.position = {unit.x, unit.y};
    v.body.character_size = 32.0;
    v.pointer = pointer;
    v.aim = {pointer.x - unit.x, pointer.y - unit.y};
    return v;
}

AimIndicators* indicators(Node* root, const AimView& view, TextureHandle reticle, TextureHandle star) {
    auto* ind = root->add(std::make_unique<AimIndicators>());
    ind->reticle_texture = reticle;
    ind->star_texture = star;
    ind->source = [view] { return view; };
    ind->refresh();
    return ind;
}

void slab(Node* root, std::shared_ptr<Image> picture, Vector2 pointer, bool ok) {
    auto* p = root->add(std::make_unique<SlabPreview>());
    p->source = [=] {
        SlabPreview::View v;
        v.exists = v.targeting = true;
        v.targeting_spell = SlabPreview::ROCK_SLAB_ID;
        v.pointer = pointer;
        v.slab = picture;
        v.spot_ok = [ok](Vector2) { return ok; };
        return v;
    };
    p->refresh();
}

TEST(IndicatorScreen, IndicatorsPreviewsAndADimmedShieldDrawAsExpected) {
    if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
    const TextureHandle reticle = shipped(AimIndicators::RETICLE_PICTURE.data());
    const TextureHandle star = shipped(AimIndicators::STAR_PICTURE.data());
    ASSERT_TRUE(reticle.valid());
    ASSERT_TRUE(star.valid());
    GlCanvasRenderer renderer;
    ASSERT_TRUE(renderer.init());
    SceneTree tree;
    Node* root = tree.root();

    Spell aerial, bolt, meter;
    aerial.spell_id = 301;
    aerial.spell_category = SpellCategory::AERIAL;
    bolt.spell_id = 18;
    meter.spell_id = 10;
    // The reticle at phase 0 (no turn) centred on (60, 60).
    indicators(root, aiming(aerial, {20, 200}, {60, 60}), reticle, star);
    // Stars from a wendrel at (140, 60) aiming right: 42, 50 and 66 px out.
    indicators(root, aiming(bolt, {140, 60}, {300, 60}), reticle, star);
    // The small meter from a wendrel at (60, 180) pointing right.
    indicators(root, aiming(meter, {60, 180}, {200, 180}), reticle, star);

    auto picture = std::make_shared<Image>(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) picture->set_pixel(x, y, Color8{100, 100, 100, 255});
    slab(root, picture, {160, 230}, true);
    slab(root, picture, {200, 230}, false);

    // A two-frame fixture sheet: frame 0 white, frame 1 blue.
    Image sheet(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            sheet.set_pixel(x, y, x < 16 ? Color8{255, 255, 255, 255} : Color8{0, 0, 255, 255});
    ShieldLooks::Sprite shield;
    shield.id = 1;
    shield.texture = TextureRegistry::shared().create(sheet);
    shield.frame_count = 2;
    shield.frame_size = {16, 16};
    shield.fps = 1.0;
    shield.at = {280, 200};
    shield.opacity = 0.3f;
    auto* looks = root->add(std::make_unique<ShieldLooks>());
    looks->source = [shield] { return std::vector<ShieldLooks::Sprite>{shield}; };
    looks->advance(0.0);

    const TextureHandle target = renderer.create_render_target(W, H);
    const CanvasFrame frame = CanvasFrameBuilder::build(tree, {W, H});
    ASSERT_TRUE(renderer.begin_target(target, Color::black()));
    renderer.draw_frame(frame);
    const Image shot = renderer.read_pixels();
    renderer.release_render_target(target);
    const auto out = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "presentation";
    std::filesystem::create_directories(out);
    ImageIO::save_png((out / "indicators.png").string(), shot);

    // The reticle: its white centre dot at the pointer, its ring 18 px out,
    // black between the ring and the dot off the ticks.
    EXPECT_TRUE(near(shot, 60, 60, Color8{255, 255, 255, 255}, 40));
    EXPECT_TRUE(near(shot, 60 + 18, 60, Color8{255, 255, 255, 255}, 60));
    EXPECT_TRUE(near(shot, 60 + 7, 60 + 7, Color8{0, 0, 0, 255}, 8));
    // The full-size star's white core 66 px out; the quarter-size one is small:
    // 6 px beside it is black.
    EXPECT_TRUE(near(shot, 140 + 66, 60, Color8{255, 255, 255, 255}, 40));
    EXPECT_TRUE(near(shot, 140 + 42, 60 + 6, Color8{0, 0, 0, 255}, 8));
    EXPECT_GT(brightness(shot, 140 + 42, 60), 300);
    // The meter's faint dots light the aim line and leave the rows far below it dark.
    EXPECT_GT(brightness(shot, 60 + 28, 180), brightness(shot, 60 + 28, 180 + 40) + 15);
    // The slabs: half the picture over a flat green, then over a flat red.
    EXPECT_TRUE(near(shot, 160, 225, Color8{50, 177, 50, 255}, 6));
    EXPECT_TRUE(near(shot, 200, 225, Color8{177, 50, 50, 255}, 6));
    // Above the slabs' top row nothing is drawn.
    EXPECT_TRUE(near(shot, 160, 218, Color8{0, 0, 0, 255}, 4));
    // The dimmed shield: its first, white frame at 30 %.
    EXPECT_TRUE(near(shot, 280, 200, Color8{77, 77, 77, 255}, 6));
}

}  // namespace
}  // namespace qel
