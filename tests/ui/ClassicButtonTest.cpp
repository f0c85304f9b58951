// The classic bar button (painted bars, zoom, cache) and the chevron.

#include "platform/gfx/TextureRegistry.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/UiViewport.h"
#include "ui/Chevron.h"
#include "ui/ClassicButton.h"
#include "ui/UiKitFixture.h"

namespace qel::test {
namespace {

// Every test gets its own tree and viewport, but the bar cache and the texture registry are shared
// objects, so tests on them compare counts or name exact keys.
class ClassicButtonTest : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        vp = UiViewport::install(tree, {1280, 720});
    }
    // The size is set again after the layout pass so that the asked size holds whatever the layout
    // chose. Drawing is then run by hand, which fills in the key, the zoom and the commands the
    // tests read.
    ClassicButton* make(Vector2 size, std::string label = "Resume") {
        auto* b = tree.root()->make_child<ClassicButton>(std::move(label), static_cast<int>(size.x));
        b->set_size(size);
        vp->update_layout();
        b->set_size(size);
        b->update_drawing();
        return b;
    }
    SceneTree tree;
    UiViewport* vp = nullptr;
};

// The automatic zoom is the height over 32, rounded down, and the bar is painted at the unzoomed
// width. 440 x 64 gives zoom 2 and width 220, so it shares the key of the 220 x 32 button.
TEST_F(ClassicButtonTest, ZoomFollowsTheHeight) {
    ClassicButton* small = make({220, 32});
    EXPECT_EQ(small->zoom_in_force(), 1.0f);
    EXPECT_EQ(small->last_key(), "220:on");
    ClassicButton* big = make({440, 64});
    EXPECT_EQ(big->zoom_in_force(), 2.0f);
    EXPECT_EQ(big->last_key(), "220:on");
    ClassicButton* tall = make({300, 300});
    // 300 / 32 is 9.375, so the zoom is 9. The bar is then 288 high, which leaves 12 pixels, 6 of
    // them above it, and its width is 300 / 9 = 33 in whole pixels.
    EXPECT_EQ(tall->zoom_in_force(), 9.0f);
    EXPECT_EQ(tall->bar_offset().y, 6.0f);
    EXPECT_EQ(tall->bar_width(), 33);
    // A zoom set by hand wins over the height: the button is still 300 high, and the minimum
    // height follows as 2 * 32 = 64.
    tall->set_zoom(2.0f);
    EXPECT_EQ(tall->zoom_in_force(), 2.0f);
    EXPECT_EQ(tall->combined_minimum_size().y, 64.0f);
}

TEST_F(ClassicButtonTest, OnAndLitArePaintedTogetherAndOffAlone) {
    const std::size_t before = ClassicBarCache::shared().size();
    make({220, 32});
    // One drawing stores two bars, on and lit. The count rises by two only if neither 220 bar was
    // in the cache beforehand.
    EXPECT_EQ(ClassicBarCache::shared().size(), before + 2);
    EXPECT_TRUE(ClassicBarCache::shared().contains("220:lit"));
    auto* off = tree.root()->make_child<ClassicButton>("Off", 180);
    // Disabled before its first drawing, the button never asks for the on bar, so no lit one is
    // painted with it.
    off->set_disabled(true);
    vp->update_layout();
    off->set_size({180, 32});
    off->update_drawing();
    EXPECT_EQ(off->last_key(), "180:off");
    EXPECT_FALSE(ClassicBarCache::shared().contains("180:lit"));
}

TEST_F(ClassicButtonTest, HoverSwitchesBarsWithoutPainting) {
    ClassicButton* b = make({220, 32});
    const std::size_t textures = TextureRegistry::shared().count();
    // The motion changes the state at once, but last_key follows only at the next drawing. The
    // texture count stays put because the lit bar was painted together with the on bar.
    vp->push_event(UiEvent::motion(b->global_rect().center()));
    EXPECT_EQ(b->state(), "lit");
    b->update_drawing();
    EXPECT_EQ(b->last_key(), "220:lit");
    EXPECT_EQ(TextureRegistry::shared().count(), textures);
}

TEST_F(ClassicButtonTest, BarPixels) {
    const Image bar = ClassicButton::bar(100, "on");
    ASSERT_EQ(bar.width(), 100);
    ASSERT_EQ(bar.height(), 32);
    // The white outer outline along the top and its rounded corner.
    EXPECT_EQ(bar.get_pixel(50, 0), (Color8{255, 255, 255, 255}));
    EXPECT_EQ(bar.get_pixel(0, 16), (Color8{255, 255, 255, 255}));
    // The corner pixel is checked by alpha alone, since its colour does not show.
    EXPECT_EQ(bar.get_pixel(0, 0).a, 0);
    EXPECT_EQ(bar.get_pixel(50, 31), (Color8{255, 255, 255, 255}));
    // The black inner outline.
    EXPECT_EQ(bar.get_pixel(1, 16), (Color8{0, 0, 0, 255}));
    EXPECT_EQ(bar.get_pixel(50, 30), (Color8{0, 0, 0, 255}));
    // Below the gloss the gradient reaches toward #5A74BC at the bottom.
    const Color8 low = bar.get_pixel(50, 28);
    EXPECT_GT(low.b, low.r);
    EXPECT_GT(low.b, 150);
    // The gloss lightens the top band.
    EXPECT_GT(bar.get_pixel(50, 6).r, 60);
    // Widths that are too small or too large give an empty picture, so callers must be ready for
    // one.
    EXPECT_TRUE(ClassicButton::bar(4, "on").empty());
    EXPECT_TRUE(ClassicButton::bar(100000, "on").empty());
}

TEST_F(ClassicButtonTest, RoundedRectanglesOfWholePixels) {
    // Radius 6 at 0,0 of 32 x 32: the corner pixel is out, (1, 2) is in
    // (distance² to the inner corner 25 + 16 = 41 <= 42).
    EXPECT_FALSE(ClassicButton::inside_rounded(0, 0, 0, 0, 32, 32, 6));
    // The inner corner is at (6, 6), so (2, 1) is 4 and 5 away: 16 + 25 = 41, just inside the
    // limit of 42.
    EXPECT_TRUE(ClassicButton::inside_rounded(2, 1, 0, 0, 32, 32, 6));
    // Here both distances are 5, and 25 + 25 = 50 is over the limit.
    EXPECT_FALSE(ClassicButton::inside_rounded(1, 1, 0, 0, 32, 32, 6));
    // The far edge is exclusive: columns run from 0 to 31, so 32 is out at any height.
    EXPECT_FALSE(ClassicButton::inside_rounded(32, 5, 0, 0, 32, 32, 6));
}

TEST_F(ClassicButtonTest, TheBarCacheIsBounded) {
    // Twice the capacity is stored under distinct keys, so the earliest ones, 20:on among them,
    // must have given way.
    for (int w = 20; w < 20 + int(ClassicBarCache::CAPACITY) * 2; ++w) ClassicBarCache::shared().store(std::to_string(w) + ":on", ClassicButton::bar(w, "on"));
    EXPECT_EQ(ClassicBarCache::shared().size(), ClassicBarCache::CAPACITY);
    EXPECT_FALSE(ClassicBarCache::shared().contains("20:on"));
    ClassicButton* b = make({220, 32});
    EXPECT_TRUE(TextureRegistry::shared().is_valid(ClassicBarCache::shared().find("220:on")));
    // A button whose bar went is painted again at its next draw.
    for (int w = 500; w < 500 + int(ClassicBarCache::CAPACITY); ++w) ClassicBarCache::shared().store(std::to_string(w) + ":on", ClassicButton::bar(w, "on"));
    // The redraw has to be asked for: losing its bar from the cache does not by itself mark the
    // button as changed.
    b->queue_redraw();
    b->update_drawing();
    EXPECT_TRUE(ClassicBarCache::shared().contains("220:on"));
}

TEST_F(ClassicButtonTest, LabelHasThreeBlackCopiesUnderIt) {
    ClassicButton* b = make({220, 32});
    const auto texts = b->commands().of_kind<canvas::Text>();
    // Draw order is the order of the list, so the coloured text comes last and lies over the black
    // copies. The first copy is one pixel right and down of it.
    ASSERT_EQ(texts.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(texts[static_cast<size_t>(i)]->color, Color::black());
    EXPECT_EQ(texts[3]->color, Color::from_rgba8(0xFF, 0x6A, 0x04));
    EXPECT_EQ(texts[3]->position.y, 25.0f);
    EXPECT_EQ(texts[0]->position, texts[3]->position + Vector2(1, 1));
}

TEST_F(ClassicButtonTest, ChevronPointsDownOpenAndRightClosed) {
    auto* c = tree.root()->make_child<Chevron>(true, 12);
    c->set_size({12, 20});
    // The middle of a 12 x 20 box is (6, 10) and h is 5.04. Open, the tip is at y 10 + 3.276 =
    // 13.276 and the left corner at x 0.96; closed, the same 3.276 moves the tip right instead, to
    // x 9.276.
    auto open = c->triangle();
    const float h = 0.42f * 12;
    EXPECT_FLOAT_EQ(open[2].x, 6.0f);
    EXPECT_FLOAT_EQ(open[2].y, 10.0f + 0.65f * h);
    EXPECT_FLOAT_EQ(open[0].x, 6.0f - h);
    c->set_open(false);
    auto closed = c->triangle();
    EXPECT_FLOAT_EQ(closed[2].x, 6.0f + 0.65f * h);
    EXPECT_FLOAT_EQ(closed[2].y, 10.0f);
    EXPECT_EQ(c->mouse_filter(), MouseFilter::IGNORE);
    EXPECT_EQ(c->v_size_flags(), SizeFlags::SHRINK_CENTER);
}

}  // namespace
}  // namespace qel::test
