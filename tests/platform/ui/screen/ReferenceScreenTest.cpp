// The reference screen drawn by the real backend: a panel with a heading,
// buttons in every state, a line edit, an open option list, a slider, a
// progress bar, rich text and a tooltip. Pixels are checked at points taken
// from the laid-out controls; the picture is kept under test-output/ui.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/HSlider.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/MarginContainer.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TooltipPanel.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/VBoxContainer.h"
#include "platform/ui/backend/FontLibraryTextMeasurer.h"

namespace qel::test {
namespace {

// Builds one tree of controls, puts it into its transient states, draws a single frame into an
// off-screen target and samples the image read back. Sample points come from the controls'
// rectangles after layout, so a probe moves with its control, while the expected colours are
// written out here. The fixture must supply the window, the text measurer and the renderer before
// a control is built. Inside the test the order matters: layout, then focus, popup and pointer,
// then ticks for the tooltip, then drawing, because the later steps read positions and states left
// by the earlier ones.
constexpr int W = 480, H = 360;

Color8 to8(Color c) {
    uint8_t b[4];
    c.to_rgba8(b);
    return {b[0], b[1], b[2], b[3]};
}

::testing::AssertionResult pixel_is(const Image& img, Vector2 at, Color want, int tolerance = 4) {
    // Truncation picks the pixel that contains the point: x 10.5 reads column 10. The caller keeps
    // the point inside the image.
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    const Color8 p = img.get_pixel(x, y);
    const Color8 w = to8(want);
    // Each colour channel is judged by itself and alpha is left out. For a wanted 0.2, which is
    // 51, the default tolerance accepts 47 to 55.
    if (std::abs(p.r - w.r) <= tolerance && std::abs(p.g - w.g) <= tolerance && std::abs(p.b - w.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p.r) << ", " << int(p.g)
                                         << ", " << int(p.b) << "; wanted " << int(w.r) << ", " << int(w.g) << ", "
                                         << int(w.b);
}

int count_pixels(const Image& img, Rect2 r, const std::function<bool(Color8)>& pred) {
    int n = 0;
    // The end row and column are excluded, and pixels outside the image are skipped, so a
    // rectangle wholly off the picture counts 0.
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x)
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && pred(img.get_pixel(x, y))) ++n;
    return n;
}

Vector2 left_middle(const Control& c, float inset) {
    const Rect2 r = c.global_rect();
    // Flooring keeps the offset whole: a control 31 px high is sampled 15 px below its top.
    return {r.position.x + inset, r.position.y + std::floor(r.size.y * 0.5f)};
}

class ReferenceScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown still runs, with the renderer
        // still null.
        if (!shared_window(W, H)) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
        // The measurer is shared by the whole process, so TearDown takes it out again for the
        // tests that follow.
        FontLibraryTextMeasurer::install_shared();
        renderer = std::make_unique<GlCanvasRenderer>();
        ASSERT_TRUE(renderer->init());
    }
    void TearDown() override { TextMeasurer::install(nullptr); }

    std::unique_ptr<GlCanvasRenderer> renderer;
};

TEST_F(ReferenceScreen, EveryWidgetDrawsWhereItsLayoutPutsIt) {
    SceneTree tree;
    // The viewport has the size of the render target, so control coordinates serve directly as
    // pixel coordinates.
    UiViewport* vp = UiViewport::install(tree, {W, H});
    auto* panel = tree.root()->make_child<PanelContainer>("Panel");
    panel->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, 10);
    auto* margin = panel->make_child<MarginContainer>();
    // The margin of 12 keeps the column off the panel's corner, which leaves the probe at (4, 4)
    // on bare panel.
    margin->set_margins(12, 12, 12, 12);
    auto* column = margin->make_child<VBoxContainer>();
    column->add_theme_constant_override("separation", 8);

    const Color gold{0.96f, 0.74f, 0.29f};
    auto* heading = column->make_child<Label>("Spellbook");
    heading->add_theme_font_size_override("font_size", 26);
    heading->add_theme_color_override("font_color", gold);

    auto* buttons = column->make_child<HBoxContainer>();
    auto* normal = buttons->make_child<Button>("Normal");
    auto* hover = buttons->make_child<Button>("Hover");
    hover->set_tooltip_text("Shows a tip");
    auto* pressed = buttons->make_child<Button>("Pressed");
    // Toggle mode lets the button stay down without a pointer held on it.
    pressed->set_toggle_mode(true);
    pressed->set_pressed(true);
    auto* disabled = buttons->make_child<Button>("Disabled");
    disabled->set_disabled(true);
    auto* focused = buttons->make_child<Button>("Focus");

    auto* edit = column->make_child<LineEdit>();
    edit->set_text("Fireball");
    auto* slider = column->make_child<HSlider>();
    slider->set_value(70);
    auto* bar = column->make_child<ProgressBar>();
    bar->set_value(40);
    auto* rich = column->make_child<RichTextLabel>();
    rich->set_fit_content(true);
    rich->set_bbcode_enabled(true);
    // Red and default ink share one control, so the two can be counted separately in the same
    // rectangle.
    rich->set_text("Deals [color=#ff4040]40[/color] damage in a [b]wide[/b] area.");
    auto* option = column->make_child<OptionButton>();
    for (const char* book : {"Arcane", "Flame", "Stone", "Storm"}) option->add_item(book);
    option->set_h_size_flags(SizeFlags::SHRINK_BEGIN);
    option->set_custom_minimum_size({160, 0});

    // Layout has to run before a rectangle is read; the pointer position below is taken from the
    // hover button's.
    vp->update_layout();
    focused->grab_focus();
    option->show_popup();
    const Vector2 pointer = left_middle(*hover, 6);
    vp->push_event(UiEvent::motion(pointer));
    // Six ticks of 0.1 s give the tooltip 0.6 s to appear under a resting pointer.
    for (int i = 0; i < 6; ++i) tree.run_frame_ticks(0, 0.1);
    ASSERT_TRUE(vp->tooltip_visible());
    ASSERT_TRUE(option->popup()->is_open());

    const TextureHandle target = renderer->create_render_target(W, H);
    // The target stays bound from here until the pixels are read back.
    ASSERT_TRUE(renderer->begin_target(target, Color::black()));
    renderer->draw_frame(CanvasFrameBuilder::build(tree, {W, H}));
    const Image shot = renderer->read_pixels();
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "ui";
    std::filesystem::create_directories(dir);
    ImageIO::save_png((dir / "reference_screen.png").string(), shot);

    // Boxes: sampled inside the border, left of any text.
    const Color accent{0.44f, 0.73f, 0.98f};
    EXPECT_TRUE(pixel_is(shot, panel->global_position() + Vector2{4, 4}, {0.13f, 0.14f, 0.17f}));
    EXPECT_TRUE(pixel_is(shot, left_middle(*normal, 3), {0.2f, 0.21f, 0.25f}));
    EXPECT_TRUE(pixel_is(shot, left_middle(*hover, 3), {0.26f, 0.27f, 0.32f}));
    EXPECT_TRUE(pixel_is(shot, left_middle(*pressed, 3), {0.12f, 0.13f, 0.16f}));
    EXPECT_TRUE(pixel_is(shot, left_middle(*disabled, 3), {0.16f, 0.16f, 0.18f}));
    // An inset of 0.5 lands in the button's first column, where the ring is. The next check, at 3,
    // expects the same fill as the normal button: focus adds a ring and leaves the fill alone.
    EXPECT_TRUE(pixel_is(shot, left_middle(*focused, 0.5f), accent));  // focus ring
    EXPECT_TRUE(pixel_is(shot, left_middle(*focused, 3), {0.2f, 0.21f, 0.25f}));
    EXPECT_TRUE(pixel_is(shot, left_middle(*edit, 3), {0.09f, 0.09f, 0.11f}));

    const Rect2 b = bar->global_rect();
    // With the value at 40, a point at 20% of the width is on the filled part and one at 80% on
    // the empty part.
    EXPECT_TRUE(pixel_is(shot, {b.position.x + b.size.x * 0.2f, b.position.y + b.size.y * 0.5f}, accent));
    EXPECT_TRUE(pixel_is(shot, {b.position.x + b.size.x * 0.8f, b.position.y + b.size.y * 0.5f}, {0.09f, 0.09f, 0.11f}));
    const Rect2 s = slider->global_rect();
    // The grabber's centre is measured from the slider's left edge, so the slider's position is
    // added.
    EXPECT_TRUE(pixel_is(shot, {s.position.x + slider->grabber_center_x(), s.position.y + s.size.y * 0.5f},
                         {0.85f, 0.85f, 0.9f}));

    // The open list lies under its button.
    const PopupMenu* menu = option->popup();
    EXPECT_EQ(menu->global_position(), option->global_position() + Vector2(0, option->size().y));
    // The item rectangle is relative to the menu. Row 2 is the third entry, "Stone".
    EXPECT_TRUE(pixel_is(shot, menu->global_position() + Vector2{2, menu->item_rect(2).center().y},
                         {0.11f, 0.12f, 0.14f}));

    // Text: ink of the right colour where each text lies.
    const auto bright = [](Color8 p) { return p.r > 150 && p.g > 150 && p.b > 150; };
    // The heading's gold is about 245, 189, 74, so these limits also admit edge pixels partly
    // blended with the panel.
    EXPECT_GT(count_pixels(shot, heading->global_rect(), [](Color8 p) { return p.r > 180 && p.g > 120 && p.b < 120; }), 30);
    EXPECT_GT(count_pixels(shot, edit->global_rect(), bright), 20);
    // The tag's red is 255, 64, 64. It fails the bright test, which wants all three channels above
    // 150, so neither count includes the other's ink.
    EXPECT_GT(count_pixels(shot, rich->global_rect(), [](Color8 p) { return p.r > 180 && p.g < 120 && p.b < 120; }), 5);
    EXPECT_GT(count_pixels(shot, rich->global_rect(), bright), 40);

    // The tooltip beside the pointer, drawn over everything.
    const Rect2 tip = vp->tooltip_panel()->global_rect();
    EXPECT_EQ(tip.position, pointer + Vector2(TooltipPanel::POINTER_OFFSET_X, TooltipPanel::POINTER_OFFSET_Y));
    // The tip's first column is its border, hence the border colour here and not the fill.
    EXPECT_TRUE(pixel_is(shot, {tip.position.x, tip.position.y + std::floor(tip.size.y * 0.5f)}, {0.35f, 0.35f, 0.4f}));
    EXPECT_GT(count_pixels(shot, tip, bright), 10);
    renderer->release_render_target(target);
}

}  // namespace
}  // namespace qel::test
