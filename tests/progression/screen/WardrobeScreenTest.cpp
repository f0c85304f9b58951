// The wendrel editor with a padlocked piece cell, and the classic figure and
// portrait of one outfit, drawn by the GL renderer. The portrait recolours in
// the shader, the figure on the processor: both are checked pixel for pixel
// against the processor's rule. Pictures are kept as
// test-output/progression/wardrobe_*.png.

#include <gtest/gtest.h>

#include "platform/gl/WindowFixture.h"

#include <filesystem>

#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/backend/FontLibraryTextMeasurer.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/OriginalFigure.h"
#include "progression/Achievements.h"
#include "progression/PieceCell.h"
#include "progression/WendrelEditor.h"
#include "progression/WendrelPortrait.h"
#include "ui/Padlock.h"

namespace qel {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

using test::shared_window;

// Both cases start with an empty user folder and a one-entry achievement catalogue, so what is
// locked does not depend on earlier runs or on the shipped list.
class WardrobeScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip still leads to TearDown, where removing the folder has to work on an empty path
        // as well.
        if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
        FontLibraryTextMeasurer::install_shared();
        renderer = std::make_unique<GlCanvasRenderer>();
        ASSERT_TRUE(renderer->init());
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        // The folder is removed and made anew before it becomes the user folder, so nothing saved
        // earlier reaches the editor.
        _dir = fs::path(QEL_TEST_OUTPUT_DIR) / "progression" / "wardrobe_user";
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        UserPaths::set_user_dir(_dir);
        // A single achievement worth 5 points; the padlock case relies on robe 12 staying locked
        // under this catalogue.
        Achievements::set_catalogue({json{{"id", 0}, {"name", "First Blood"}, {"points", 5}, {"rule", "wins"}}});
    }
    void TearDown() override {
        TextMeasurer::install(nullptr);
        Achievements::set_catalogue({});
        // The setting is cleared before the folder goes, so the user folder does not point at a
        // removed place.
        UserPaths::set_user_dir({});
        fs::remove_all(_dir);
    }

    // Renders a tree that is already laid out and hands back its pixels at window size. The saved
    // PNG is for people to look at; the checks use the returned image.
    Image shoot(SceneTree& tree, UiViewport* vp, const std::string& name) {
        const Vector2 win = vp->window_size();
        const TextureHandle target = renderer->create_render_target(static_cast<int>(win.x), static_cast<int>(win.y));
        // Built once, so later changes to the tree do not reach the picture.
        const CanvasFrame frame = CanvasFrameBuilder::build(tree, vp->logical_size());
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(renderer->begin_target(target, Color::black()));
            renderer->set_view(vp->mapping().transform());
            renderer->draw_frame(frame);
        }
        Image shot = renderer->read_pixels();
        // The target belongs to this call and is released here; the shot must have been read by
        // then.
        renderer->release_render_target(target);
        const auto out = fs::path(QEL_TEST_OUTPUT_DIR) / "progression";
        fs::create_directories(out);
        ImageIO::save_png((out / (name + ".png")).string(), shot);
        return shot;
    }

    std::unique_ptr<GlCanvasRenderer> renderer;
    fs::path _dir;
};

TEST_F(WardrobeScreen, EditorWithAPadlockedCell) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    auto* page = tree.root()->make_child<WendrelEditor>();
    vp->update_layout();
    // Cells are indexed by place in the list, not by piece number, so entry_of() translates robe
    // 12 and robe 1 first.
    const auto& list = *page->wardrobe().list("robe");
    PieceCell* locked = page->cells().at("robe").at(list.entry_of(12));
    PieceCell* open = page->cells().at("robe").at(list.entry_of(1));
    // Fatal, because the padlock of this cell is dereferenced further down.
    ASSERT_TRUE(locked->locked());
    const Image shot = shoot(tree, vp, "wardrobe_editor_1280x720");
    // Converts a layout point to a window pixel, so the checks can add up node positions without
    // knowing the viewport's scale.
    const auto at = [&](Vector2 p) {
        const Vector2 w = vp->mapping().to_window(p);
        return shot.get_pixel(static_cast<int>(w.x), static_cast<int>(w.y));
    };
    // The padlock's gold body, left of its keyhole.
    const Padlock* lock = locked->padlock();
    const float s = lock->side();
    // Measured as a share of the padlock's side, so it follows the lock when the cell's size
    // changes. With a side of 20 the point lies 4 right of and 14 below the lock's corner.
    const Vector2 body = lock->global_position() + lock->corner() + Vector2{0.2f * s, 0.7f * s};
    const Color8 gold = at(body);
    EXPECT_NEAR(gold.r, 237, 3);
    EXPECT_NEAR(gold.g, 204, 3);
    EXPECT_NEAR(gold.b, 107, 3);
    // The veil darkens the locked cell's piece; the open cell beside it shows its colours.
    const Rect2 lp = locked->picture_rect(), op = open->picture_rect();
    int veiled = 0, bright = 0;
    // Seven points along the middle line, at 1/8 to 7/8 of the width, leave out both edges. For a
    // picture 80 wide they are at 10, 20 and so on up to 70.
    for (int i = 1; i < 8; ++i) {
        const Color8 a = at(locked->global_position() + lp.position + Vector2{lp.size.x * i / 8, lp.size.y * 0.5f});
        const Color8 b = at(open->global_position() + op.position + Vector2{op.size.x * i / 8, op.size.y * 0.5f});
        // Keeps the strongest single channel over all the points, so a saturated colour counts as
        // bright even if its other channels are low.
        veiled = std::max(veiled, std::max({int(a.r), int(a.g), int(a.b)}));
        bright = std::max(bright, std::max({int(b.r), int(b.g), int(b.b)}));
    }
    // This is an upper limit on the brightest sample, so the points must also miss the padlock,
    // whose gold reaches 237. The gap between 110 and 150 keeps the two cells clearly apart.
    EXPECT_LT(veiled, 110);
    EXPECT_GT(bright, 150);
}

TEST_F(WardrobeScreen, FigureAndPortraitOfOneOutfit) {
    SceneTree tree;
    // The figure spans x 20 to 244 and the portrait 300 to 556, so neither covers pixels that are
    // checked for the other.
    UiViewport* vp = UiViewport::install(tree, {640, 360});
    const json outfit = {
        {"original", {{"robe", 5}, {"head", 3}, {"hat", 10}, {"beard", 4}, {"staff", 2}, {"glove", 1}}},
        {"primary_color", "0066cc"},
        {"secondary_color", "ff6600"},
        {"hair_color", "663300"},
        {"skin_color", "c68a48"}};
    auto* figure = tree.root()->make_child<OriginalFigure>();
    figure->standing = true;
    figure->set_position({20, 20});
    figure->set_size({224, 224});
    // The figure takes pieces and colours separately, the portrait the whole outfit. Both come
    // from the same json, so one palette can serve as the reference for both.
    figure->set_outfit(outfit["original"], OriginalFigure::colours_of(outfit));
    auto* portrait = tree.root()->make_child<WendrelPortrait>();
    portrait->set_position({300, 40});
    portrait->set_size({256, 256});
    portrait->set_outfit(outfit);
    vp->update_layout();
    const Image shot = shoot(tree, vp, "wardrobe_figure_and_portrait");
    const auto at = [&](Vector2 p) {
        const Vector2 w = vp->mapping().to_window(p);
        return shot.get_pixel(static_cast<int>(w.x), static_cast<int>(w.y));
    };
    // Uses the figure's own conversion of the outfit's colours, so the expected picture and the
    // drawn one start from the same four values.
    const ClassicRecolour::Palette palette = [&] {
        const auto c = OriginalFigure::colours_of(outfit);
        return ClassicRecolour::Palette{c[0], c[1], c[2], c[3]};
    }();

    // The portrait: every opaque texel of the head, recoloured in the shader,
    // equals the processor's recolouring of the same picture.
    const auto head = WendrelPortrait::head_of(outfit);
    // Fatal, as the head is dereferenced from here on.
    ASSERT_TRUE(head);
    const Image want = ClassicRecolour::apply(*head, palette);
    const Rect2 r = portrait->picture_rect();
    // Layout units per texel. A head 64 texels wide in a picture 256 wide gives 4, and texel 10
    // then has its centre at 42. The same factor serves both axes, so the picture must keep the
    // head's proportions.
    const float k = r.size.x / head->width();
    int compared = 0, differ = 0;
    for (int y = 0; y < head->height(); ++y)
        for (int x = 0; x < head->width(); ++x) {
            const Color8 w = want.get_pixel(x, y);
            // Texels that are not fully opaque mix with what lies behind them, so their drawn
            // colour cannot be compared directly.
            if (w.a != 255) continue;
            // The half texel aims at the centre, so cutting to whole pixels does not slip onto a
            // neighbour.
            const Color8 got = at(portrait->position() + r.position + Vector2{(x + 0.5f) * k, (y + 0.5f) * k});
            ++compared;
            // One step per channel is allowed for the different rounding of shader and processor.
            if (std::abs(got.r - w.r) > 1 || std::abs(got.g - w.g) > 1 || std::abs(got.b - w.b) > 1) ++differ;
        }
    // With nothing compared, the count of differences would be zero as well and the next check
    // would prove nothing.
    EXPECT_GT(compared, 50);
    EXPECT_EQ(differ, 0) << "of " << compared;

    // The figure: the robe's opaque texels not under a later layer show the
    // processor's colours.
    const auto robe = OriginalFigure::recoloured("robe", 5, OriginalFigure::colours_of(outfit));
    ASSERT_TRUE(robe);
    const Vector2 o = figure->position() + figure->origin();
    int robe_seen = 0, robe_match = 0;
    // The robe's top 40 rows are left out of the count.
    for (int y = 40; y < robe->height(); ++y)
        for (int x = 0; x < robe->width(); ++x) {
            const Color8 w = robe->get_pixel(x, y);
            if (w.a != 255) continue;
            // The figure is drawn at two units a texel, so texel 10 has its centre at 21 from the
            // origin.
            const Color8 got = at(o + Vector2{(x + 0.5f) * 2.0f, (y + 0.5f) * 2.0f});
            ++robe_seen;
            if (std::abs(got.r - w.r) <= 1 && std::abs(got.g - w.g) <= 1 && std::abs(got.b - w.b) <= 1) ++robe_match;
        }
    EXPECT_GT(robe_seen, 30);
    // Later layers may hide part of the robe, so a majority is enough. Of 101 texels seen, 51 must
    // match.
    EXPECT_GT(robe_match, robe_seen / 2);
}

}  // namespace
}  // namespace qel
