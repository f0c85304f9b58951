// The achievements browser with won, under-way and locked tiles, and the
// banner at tick 150, drawn by the GL renderer at 1280 x 720. Pixels are
// checked at points taken from the layout (the gold frame of a won tile, the
// grey icon of a locked one, the banner's strip); the pictures are kept as
// test-output/progression/*.png.

#include <gtest/gtest.h>

#include "platform/gl/WindowFixture.h"

#include <filesystem>

#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/backend/FontLibraryTextMeasurer.h"
#include "progression/AchievementBanner.h"
#include "progression/Achievements.h"
#include "progression/AchievementsView.h"

namespace qel {
namespace {

using nlohmann::json;

using test::shared_window;

class AchievementsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
        FontLibraryTextMeasurer::install_shared();
        renderer = std::make_unique<GlCanvasRenderer>();
        ASSERT_TRUE(renderer->init());
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        Achievements::set_catalogue({});
    }
    void TearDown() override { TextMeasurer::install(nullptr); }

    Image shoot(SceneTree& tree, UiViewport* vp, const std::string& name) {
        const Vector2 win = vp->window_size();
        const TextureHandle target = renderer->create_render_target(static_cast<int>(win.x), static_cast<int>(win.y));
        const CanvasFrame frame = CanvasFrameBuilder::build(tree, vp->logical_size());
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(renderer->begin_target(target, Color::black()));
            renderer->set_view(vp->mapping().transform());
            renderer->draw_frame(frame);
        }
        Image shot = renderer->read_pixels();
        renderer->release_render_target(target);
        const auto out = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "progression";
        std::filesystem::create_directories(out);
        ImageIO::save_png((out / (name + ".png")).string(), shot);
        return shot;
    }

    std::unique_ptr<GlCanvasRenderer> renderer;
};

TEST_F(AchievementsScreen, BrowserWithWonUnderWayAndLockedTiles) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    auto* view = tree.root()->make_child<AchievementsView>();
    // The first tiles in table order: Ranks 0 (won), 1 (under way), 2 (locked).
    const json profile = {{"name", "Ann"}, {"achievements", {{"0", "2026-12-30"}}}, {"ach_stats", {{"wins", 4}}}};
    view->show_for(profile);
    view->advance_fade(1.0);  // past the fade
    vp->update_layout();
    const std::vector<json> shown = view->visible_entries();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(AchievementsView::state_of(shown[0], profile), "won");
    EXPECT_EQ(AchievementsView::state_of(shown[1], profile), "progress");
    size_t locked = 0;
    while (locked < shown.size() && AchievementsView::state_of(shown[locked], profile) != "locked") ++locked;
    ASSERT_LT(locked, shown.size());
    const Image shot = shoot(tree, vp, "browser_1280x720");
    const AchievementsView::Layout l = AchievementsView::layout_for(1280, 720);
    const double cx = (1280 - l.card_w) / 2, cy = (720 - l.card_h) / 2;
    const double gx = cx + 28 + AchievementsView::SIDE + 22, gy = cy + 90;
    const auto at = [&](double x, double y) {
        const Vector2 p = vp->mapping().to_window({static_cast<float>(x), static_cast<float>(y)});
        return shot.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The won tile's gold frame, on its left edge half-way down.
    const Color8 frame = at(gx + 0.5, gy + AchievementsView::TILE_H / 2.0);
    EXPECT_GT(frame.r, 200);
    EXPECT_GT(frame.g, 160);
    EXPECT_LT(frame.b, 120);
    // The locked tile's icon is grey with a violet cast: dim, and blue not below red.
    const int col = static_cast<int>(locked) % l.columns, row = static_cast<int>(locked) / l.columns;
    const double tx = gx + col * (l.tile_w + 10), ty = gy + row * (AchievementsView::TILE_H + 10);
    const Color8 icon = at(tx + l.tile_w / 2.0, ty + 26 + AchievementsView::ICON / 2.0);
    EXPECT_LE(std::max({icon.r, icon.g, icon.b}), 150);
    EXPECT_GE(icon.b, icon.r);
    EXPECT_LE(std::abs(int(icon.r) - int(icon.g)), 12);
}

TEST_F(AchievementsScreen, TooltipAndLargeView) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    auto* view = tree.root()->make_child<AchievementsView>();
    const json profile = {{"name", "Ann"}, {"achievements", {{"0", "2026-12-30"}}}, {"ach_stats", {{"wins", 4}}}};
    view->show_for(profile);
    view->advance_fade(1.0);
    vp->update_layout();
    view->hover(1);
    const Image tip = shoot(tree, vp, "browser_tooltip");
    const AchievementsView::Layout l = AchievementsView::layout_for(1280, 720);
    const double cx = (1280 - l.card_w) / 2, cy = (720 - l.card_h) / 2;
    const double gx = cx + 28 + AchievementsView::SIDE + 22, gy = cy + 90;
    const auto placed = view->shown_tooltip();
    ASSERT_TRUE(placed);
    const double x = placed->first.x, y = placed->first.y;
    EXPECT_NEAR(x, gx + l.tile_w + 10 + l.tile_w + 10, 0.01);
    const AchievementsView::Tooltip& sized = placed->second;
    ASSERT_GE(sized.bar_y, 0);
    const auto pixel = [&](const Image& img, double px, double py) {
        const Vector2 p = vp->mapping().to_window({static_cast<float>(px), static_cast<float>(py)});
        return img.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The tooltip beside the hovered tile: its progress bar (4 of 10 wins) gold at the left, dark at the right.
    const Color8 bar = pixel(tip, x + 20, y + sized.bar_y + 1.5);
    EXPECT_GT(bar.r, 200);
    EXPECT_LT(bar.b, 120);
    const Color8 rest = pixel(tip, x + 280, y + sized.bar_y + 1.5);
    EXPECT_LT(rest.r, 90);
    // Below the box the tile row shows again: the box ends where its content does.
    const Color8 below = pixel(tip, x + 150, y + sized.h + 3);
    EXPECT_NE(below, pixel(tip, x + 150, y + sized.h - 3));
    // A left click on a tile opens the large view; any press closes it.
    UiEvent click;
    click.kind = UiEvent::Kind::POINTER_BUTTON;
    click.pressed = true;
    click.button = PointerButton::LEFT;
    click.position = {static_cast<float>(gx + 20), static_cast<float>(gy + 20)};
    view->gui_input_for_test(click);
    ASSERT_EQ(view->large(), 0);
    const Image large = shoot(tree, vp, "browser_large");
    const int k = AchievementsView::large_scale(720);
    ASSERT_EQ(k, 3);
    // The won icon drawn sharp at 384 units, centred: its gold rim left of the middle.
    const double box_h = 128.0 * k + 150, top = (720 - box_h) / 2 + 20;
    const Color8 rim = pixel(large, 640 - 128.0 * k * 0.45, top + 64.0 * k);
    EXPECT_GT(rim.r, 150);
    EXPECT_GT(rim.r, rim.b);
    view->gui_input_for_test(click);
    EXPECT_EQ(view->large(), -1);
    EXPECT_TRUE(view->showing());
}

TEST_F(AchievementsScreen, TooltipOfALockedTile) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    auto* view = tree.root()->make_child<AchievementsView>();
    const json profile = {{"name", "Ann"}, {"achievements", {{"0", "2026-12-30"}}}, {"ach_stats", {{"wins", 4}}}};
    view->show_for(profile);
    view->advance_fade(1.0);
    vp->update_layout();
    const std::vector<json> shown = view->visible_entries();
    size_t locked = 0;
    while (locked < shown.size() && AchievementsView::state_of(shown[locked], profile) != "locked") ++locked;
    ASSERT_LT(locked, shown.size());
    view->hover(static_cast<int>(locked));
    const auto placed = view->shown_tooltip();
    ASSERT_TRUE(placed);
    const Image shot = shoot(tree, vp, "browser_locked_tooltip");
    const double x = placed->first.x, y = placed->first.y;
    const AchievementsView::Tooltip& tip = placed->second;
    const auto pixel = [&](double px, double py) {
        const Vector2 p = vp->mapping().to_window({static_cast<float>(px), static_cast<float>(py)});
        return shot.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Its icon greyed: dim, blue not below red, red and green close.
    const Color8 icon = pixel(x + 8 + 20, y + 8 + 20);
    EXPECT_LE(std::max({icon.r, icon.g, icon.b}), 150);
    EXPECT_GE(icon.b, icon.r);
    EXPECT_LE(std::abs(int(icon.r) - int(icon.g)), 12);
    // The box is the tooltip's near-black with its violet edge.
    const Color8 inside = pixel(x + tip.w - 6, y + tip.h - 4);
    EXPECT_LT(int(inside.r) + inside.g + inside.b, 60);
    const Color8 edge = pixel(x + 0.5, y + tip.h / 2);
    EXPECT_GT(edge.b, edge.g);
    EXPECT_GT(int(edge.r) + edge.g + edge.b, 150);
    // Nothing done yet: a bar, when the entry has one, is empty at its start.
    if (tip.bar_y >= 0) {
        const Color8 start = pixel(x + 10, y + tip.bar_y + 1.5);
        EXPECT_LT(start.r, 90);
    }
}

TEST_F(AchievementsScreen, BannerAtTick150) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    auto* banner = tree.root()->make_child<AchievementBanner>();
    double now = 10.0;
    banner->wall_seconds = [&]() { return now; };
    banner->show_achievement(0);
    banner->advance();
    now += 150.0 / 50;
    banner->advance();
    ASSERT_EQ(banner->current_tick(), 150);
    vp->update_layout();
    const Image shot = shoot(tree, vp, "banner_tick150");
    const double s = AchievementBanner::scale_for(720);
    ASSERT_EQ(s, 1.5);
    const auto at = [&](double x, double y) {
        const Vector2 p = vp->mapping().to_window({static_cast<float>(x), static_cast<float>(y)});
        return shot.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The strip's top-left at (4 s, 4 s): dark violet; above it nothing.
    const Color8 strip = at(4 * s + 2, 4 * s + 2);
    EXPECT_GT(strip.b, strip.g);
    EXPECT_LT(strip.r, 40);
    EXPECT_GT(int(strip.r) + strip.g + strip.b, 20);
    const Color8 above = at(4 * s + 2, 4 * s - 3);
    EXPECT_EQ(int(above.r) + above.g + above.b, 0);
    // The icon inside the strip is drawn (not the strip's own colour).
    const Color8 icon = at(8 * s + 16 * s, 8 * s + 16 * s);
    EXPECT_GT(int(icon.r) + icon.g + icon.b, 120);
}

}  // namespace
}  // namespace qel
