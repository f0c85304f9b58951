// A drawn (not headless) spell bar by the real backend: its frame, a plain
// button, the picked one and an exhausted one, at the bottom centre of a
// 640 x 360 screen on black. The picture is kept as
// test-output/presentation/spell_bar.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/Spell.h"
#include "match/SpellbookPanel.h"
#include "platform/gl/PixelNear.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/scene/SceneTree.h"
#include "presentation/SpellbookPanelWidget.h"
#include "ui/UiKit.h"

namespace qel {
namespace {

constexpr int W = 640, H = 360;

GlWindow* shared_window() { return test::shared_window(W, H); }

// A colour over another at the given alpha, as 8-bit channels.
Color8 over(Color top, float alpha, Color under) {
    auto ch = [&](float t, float u) { return static_cast<int>(std::lround((t * alpha + u * (1 - alpha)) * 255)); };
    return Color8{static_cast<uint8_t>(ch(top.r, under.r)), static_cast<uint8_t>(ch(top.g, under.g)),
                  static_cast<uint8_t>(ch(top.b, under.b)), 255};
}

using test::near;

TEST(SpellBarScreen, ADrawnBarShowsItsFrameButtonsPickAndExhaustedSlot) {
    if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
    GlCanvasRenderer renderer;
    ASSERT_TRUE(renderer.init());
    SceneTree tree;
    auto* layer = tree.root()->make_child<CanvasLayer>(5, "HUD");

    SpellbookPanel bar(0);
    bar.headless = false;
    SpellList spells;
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_shared<Spell>();
        s->charges = 2;
        spells.push_back(s);
    }
    bar.setup(spells);
    bar.selected_index = 1;
    bar.exhaust_spell(spells[2].get());
    bar.shown = true;
    auto* widget = layer->add(std::make_unique<SpellbookPanelWidget>(bar));
    widget->sync();
    widget->fit({W, H});
    ASSERT_TRUE(widget->is_visible());

    const TextureHandle target = renderer.create_render_target(W, H);
    const CanvasFrame frame = CanvasFrameBuilder::build(tree, {W, H});
    ASSERT_TRUE(renderer.begin_target(target, Color::black()));
    renderer.draw_frame(frame);
    const Image shot = renderer.read_pixels();
    renderer.release_render_target(target);
    const auto out = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "presentation";
    std::filesystem::create_directories(out);
    ImageIO::save_png((out / "spell_bar.png").string(), shot);

    // The bar's box: 600 x 66 from 72 to 6 px above the bottom; the row of
    // three 52 px buttons 4 px apart centred in it, 6 px off its bottom.
    const int box_x = W / 2 - 300, box_y = H - 72;
    const int row_x = box_x + (600 - (3 * 52 + 2 * 4)) / 2;
    const int button_y = box_y + 66 - 6 - 52;
    const int mid_y = button_y + 26;
    const SpellColour tc = spells[0]->get_type_color();
    const Color type(tc.r, tc.g, tc.b);
    const Color black(0, 0, 0);
    const Color frame_fill(0.08f, 0.08f, 0.12f);
    const Color8 frame8 = over(frame_fill, 0.85f, black);
    const Color frame_c(frame8.r / 255.0f, frame8.g / 255.0f, frame8.b / 255.0f);
    const Color8 plain = over(Color(0.15f, 0.15f, 0.2f), 0.9f, frame_c);
    const Color plain_c(plain.r / 255.0f, plain.g / 255.0f, plain.b / 255.0f);

    // Outside the frame nothing is drawn; the frame's margin is its fill.
    EXPECT_TRUE(near(shot, row_x - 12, mid_y, Color8{0, 0, 0, 255}, 2));
    EXPECT_TRUE(near(shot, row_x - 4, mid_y, frame8, 3));
    // Slot 0: the plain fill inside a border of the type colour darkened by 30 %.
    EXPECT_TRUE(near(shot, row_x + 26, mid_y, plain, 3));
    EXPECT_TRUE(near(shot, row_x + 1, mid_y, over(UiKit::darken(type, 0.3f), 1.0f, black), 4));
    // Slot 1, picked: the type colour darkened by 40 %, a 3 px border lightened by 30 %.
    EXPECT_TRUE(near(shot, row_x + 56 + 26, mid_y, over(UiKit::darken(type, 0.4f), 1.0f, black), 3));
    EXPECT_TRUE(near(shot, row_x + 56 + 2, mid_y, over(UiKit::lighten(type, 0.3f), 1.0f, black), 4));
    // Slot 2, exhausted: greyed over its plain fill.
    EXPECT_TRUE(near(shot, row_x + 112 + 26, mid_y, over(Color(0.4f, 0.4f, 0.4f), 0.7f, plain_c), 3));
    // Between two buttons the frame shows.
    EXPECT_TRUE(near(shot, row_x + 53, mid_y, frame8, 3));

    // Hidden with its bar, the widget draws nothing.
    bar.shown = false;
    widget->sync();
    EXPECT_FALSE(widget->is_visible());
}

}  // namespace
}  // namespace qel
