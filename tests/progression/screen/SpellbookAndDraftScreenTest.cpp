// The drawn spellbook at scales 1 and 0.5 and a clash draft seen by the
// waiting seat (two card backs), drawn by the GL renderer. Pixels are checked
// at points taken from the layout; the pictures are kept as
// test-output/progression/*.png.

#include <gtest/gtest.h>

#include "platform/gl/WindowFixture.h"

#include <filesystem>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/backend/FontLibraryTextMeasurer.h"
#include "progression/ClassicSpellbookView.h"
#include "progression/DraftScreen.h"
#include "progression/DraftSource.h"
#include "progression/SpellbookPage.h"

namespace qel {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

using test::shared_window;

// The local seat is 1, while the draft below names seat 0 as chooser, so a screen fed from here
// shows the waiting side. choose() does nothing, so the draft stays as the test filled it.
struct WaitingSeat : DraftSource {
    double pick_seconds() const override { return 12.0; }
    double seconds_left(int) const override { return 9.0; }
    void choose(int, int) override {}
    bool online() const override { return true; }
    int local_player_id() const override { return 1; }
    std::map<int, int> bots() const override { return {}; }
    std::string player_name(int seat) const override { return seat == 0 ? "Ann" : "Bo"; }
};

// Each case gets its own renderer and user folder, while the text measurer, content folder and
// user folder setting are shared statics that SetUp points at the test's values.
class SpellbookAndDraftScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs, so TearDown must cope
        // with a renderer that was not made.
        if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
        FontLibraryTextMeasurer::install_shared();
        renderer = std::make_unique<GlCanvasRenderer>();
        ASSERT_TRUE(renderer->init());
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        // The content goes in before the catalogue is reset, so the lookup of spell 12 below is
        // answered from this folder. Spell 12 is one of the two that the spellbook case clicks.
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
        if (!Loadout::by_id(12)) GTEST_SKIP() << "no spell catalogue";
        // Cases run side by side in their own processes: a folder each.
        dir = fs::path(QEL_TEST_OUTPUT_DIR) / "spellbook-screen" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Emptied first, so that nothing saved by an earlier run is read back as this run's
        // loadout.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Loadout::set_user_dir(dir);
    }
    void TearDown() override {
        // The measurer and the user folder outlive the fixture as statics; clearing them keeps a
        // later case in the same process from using this one's.
        TextMeasurer::install(nullptr);
        Loadout::set_user_dir({});
    }

    // Draws the tree into an off-screen target of the window's size and returns the pixels. The
    // caller must have run update_layout() first, and must map layout points through to_window()
    // before reading the picture, since its pixels are window pixels.
    Image shoot(SceneTree& tree, UiViewport* vp, const std::string& name) {
        const Vector2 win = vp->window_size();
        const TextureHandle target = renderer->create_render_target(static_cast<int>(win.x), static_cast<int>(win.y));
        // The frame is built in logical units; the view transform set in the loop turns them into
        // window pixels.
        const CanvasFrame frame = CanvasFrameBuilder::build(tree, vp->logical_size());
        // Both passes draw the same prebuilt frame into the same target, and the pixels are read
        // only after the second.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(renderer->begin_target(target, Color::black()));
            renderer->set_view(vp->mapping().transform());
            renderer->draw_frame(frame);
        }
        // Read while the target still exists; the image is what remains once it is released.
        Image shot = renderer->read_pixels();
        renderer->release_render_target(target);
        // This folder lies outside the one that SetUp empties, and both screenshot fixtures write
        // to it, so each picture needs a name of its own.
        const auto out = fs::path(QEL_TEST_OUTPUT_DIR) / "progression";
        fs::create_directories(out);
        ImageIO::save_png((out / (name + ".png")).string(), shot);
        return shot;
    }

    fs::path dir;
    std::unique_ptr<GlCanvasRenderer> renderer;
};

TEST_F(SpellbookAndDraftScreen, TheSpellbookAtScalesOneAndAHalf) {
    // The second window has half the first one's height but more than half its width: 800 against
    // 640. The height therefore sets the scale to 0.5 and some width is left over at the sides,
    // which the last check uses.
    const struct {
        Vector2 window;
        float u;
        const char* name;
    } cases[] = {{{1280, 810}, 1.0f, "spellbook_scale_1"}, {{800, 405}, 0.5f, "spellbook_scale_half"}};
    for (const auto& c : cases) {
        // Declared before the tree, so the page is destroyed after the view that is built on it.
        SpellbookPage page;
        // Answers true and writes nothing, so the clicks below leave no stored state behind.
        page.store_arcane = [](bool) { return true; };
        page.open();
        // The clicks go straight to the page, with no pointer events. The tray and stage checks
        // below depend on this sequence: book 1, then spells 12 and 13.
        page._click(json{{"kind", "book"}, {"data", 1}});
        page._click(json{{"kind", "spell"}, {"data", 12}});
        page._click(json{{"kind", "spell"}, {"data", 13}});
        SceneTree tree;
        UiViewport* vp = UiViewport::install(tree, c.window);
        auto* view = tree.root()->make_child<ClassicSpellbookView>(page);
        view->set_size(c.window);
        // One second of animation in 60 fixed steps, so the picture is taken at the same moment on
        // each run, whatever the machine's speed.
        for (int i = 0; i < 60; ++i) view->advance(1.0 / 60.0);
        vp->update_layout();
        // A fatal check, because the sample points below are multiplied by c.u; with another scale
        // they would land on other parts of the page.
        ASSERT_FLOAT_EQ(ClassicSpellbookView::scale_for(c.window), c.u);
        const Image shot = shoot(tree, vp, c.name);
        const Vector2 o = ClassicSpellbookView::origin_for(c.window);
        // Takes an offset in design units from the spellbook's origin. At scale 0.5 the card point
        // (626, 206) becomes 313 and 103 past the origin, is mapped to the window and then cut to
        // whole pixels.
        const auto at = [&](float dx, float dy) {
            const Vector2 p = vp->mapping().to_window({o.x + dx * c.u, o.y + dy * c.u});
            return shot.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        // The card's violet fill just inside its corner.
        const Color8 card = at(620 + 6, 200 + 6);
        // Violet is tested as an order of channels, blue over red over green, and the limit on
        // blue keeps it dark. The exact shade may change without breaking the case.
        EXPECT_GT(card.b, card.r) << c.name;
        EXPECT_GT(card.r, card.g) << c.name;
        EXPECT_LT(card.b, 90) << c.name;
        // The first tray slot holds a Flame spell: tinted, brighter than the tray.
        const Color8 tray = at(24 + 8, 672 + 120);
        // Three units inside the slot's corner at (176, 682). The two spots are compared by the
        // sum of their channels, so the check is on brightness and holds for any tint.
        const Color8 slot = at(176 + 3, 672 + 10 + 3);
        EXPECT_GT(int(slot.r) + slot.g + slot.b, int(tray.r) + tray.g + tray.b) << c.name;
        // Rounded: the card's very corner stays clear; the Flame stage's glow
        // tints just outside its dark disc.
        const Color8 corner = at(620 + 1, 200 + 1);
        EXPECT_LT(int(corner.r) + corner.g + corner.b, int(card.r) + card.g + card.b) << c.name;
        // Twelve units left of the disc's edge, at the height of its centre. Red must exceed blue
        // for a warm tint, and must exceed 4 so that a mere trace of colour does not pass.
        const Color8 glow =
            at(ClassicSpellbookView::STAGE_X - ClassicSpellbookView::STAGE_R - 12, ClassicSpellbookView::STAGE_Y);
        EXPECT_GT(glow.r, glow.b) << c.name;
        EXPECT_GT(glow.r, 4) << c.name;
        if (c.u < 1.0f) {
            // Centred: the strip left of the design space stays black.
            const Color8 outside = shot.get_pixel(static_cast<int>(o.x / 2), 200);
            EXPECT_EQ(int(outside.r) + outside.g + outside.b, 0) << c.name;
        }
    }
}

// The waiting seat must see that there are cards and picks without learning which ones, and must
// not be able to take a card.
TEST_F(SpellbookAndDraftScreen, AClashDraftSeenByTheWaitingSeatShowsCardBacks) {
    WaitingSeat source;
    source.mode = "clash";
    source.seats = 2;
    // An entry of -1 is a spell hidden from this seat. Seat 0 has one in its second pick, and both
    // of its offers are hidden too.
    source.picks = {{4, -1}, {4, 25}};
    source.offers = {{-1, -1}, {}};
    source.kinds = {"Balls", ""};
    source.bonus = {{}, {}};
    source.chooser = 0;
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 800});
    auto* screen = tree.root()->make_child<DraftScreen>();
    screen->set_size({1280, 800});
    screen->setup(source);
    vp->update_layout();
    // Hidden offers still have to make cards. Without this check an empty list would let the loop
    // below pass without looking at a pixel.
    ASSERT_EQ(screen->cards().size(), 2u);
    const Image shot = shoot(tree, vp, "clash_draft_card_backs");
    for (const auto& card : screen->cards()) {
        EXPECT_FALSE(card.takeable);
        // Twelve units in from the corner, clear of the card's edge.
        const Vector2 p = vp->mapping().to_window({card.rect.position.x + 12, card.rect.position.y + 12});
        const Color8 back = shot.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        // The back is a dark violet, with 8 of play in each channel: red, for instance, may lie
        // between 23 and 39.
        EXPECT_NEAR(back.r, 31, 8);
        EXPECT_NEAR(back.g, 19, 8);
        EXPECT_NEAR(back.b, 53, 8);
    }
    // The rival's hidden pick is an unknown slot: a dark violet disc.
    const auto& rival = screen->rows()[1];
    // Checked before the pixel, so a failure tells whether the slot's state or its drawing is
    // wrong.
    ASSERT_TRUE(rival.slots[1].look.unknown);
    const Vector2 c =
        vp->mapping().to_window({rival.slots[1].rect.position.x + 14, rival.slots[1].rect.position.y + 25});
    const Color8 unknown = shot.get_pixel(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(unknown.b, unknown.g);
}

}  // namespace
}  // namespace qel
