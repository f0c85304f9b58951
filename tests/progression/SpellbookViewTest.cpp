// The drawn spellbook view without a window: scale, hot spots, the opening,
// clicks answered after the next drawing, and the toast.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "platform/gfx/CanvasCommandList.h"
#include "progression/ClassicSpellbookView.h"
#include "progression/SpellbookArt.h"
#include "progression/SpellbookPage.h"
#include "units/Familiars.h"

namespace qel::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;
using View = ClassicSpellbookView;

// Checks the spellbook view by feeding it pointer positions and clicks, then reading back its hot
// spot, its toast and the canvas commands it recorded. The fixture owns a page and a view built on
// that page, and the tests change the page either directly or through the view. A test moves the
// pointer or clicks first and draws a frame next, because hot spots and clicks are settled by the
// drawing. The plain tests at the start and end need no page and call static functions only.
TEST(SpellbookViewScale, StaysBetweenHalfAndWholeAndCentres) {
    const struct {
        Vector2 size;
        float u;
        // The left edge may go negative but the top stops at 0. At 400x300 the half-size page is
        // 640x405, so x is (400 - 640) / 2 = -120, while y would be about -52 and is held at 0.
        Vector2 origin;
    } cases[] = {
        {{1280, 810}, 1.0f, {0, 0}},   {{2560, 1620}, 1.0f, {640, 405}}, {{640, 405}, 0.5f, {0, 0}},
        {{400, 300}, 0.5f, {-120, 0}}, {{960, 810}, 0.75f, {0, 101}},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(View::scale_for(c.size), c.u) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(View::origin_for(c.size).x, c.origin.x) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(View::origin_for(c.size).y, c.origin.y) << c.size.x << "x" << c.size.y;
    }
}

TEST(SpellbookViewScale, TheWheelPlacesAndLevels) {
    // Open: place 0 left of the centre, 3 above, 6 right, 9 below.
    EXPECT_NEAR(View::wheel_position(0, 1.0).x, View::STAGE_X - View::WHEEL_R, 1e-3);
    // Window y grows downwards, so the place above the centre has the smaller y.
    EXPECT_NEAR(View::wheel_position(3, 1.0).y, View::STAGE_Y - View::WHEEL_R, 1e-3);
    EXPECT_NEAR(View::wheel_position(6, 1.0).x, View::STAGE_X + View::WHEEL_R, 1e-3);
    EXPECT_NEAR(View::wheel_position(9, 1.0).y, View::STAGE_Y + View::WHEEL_R, 1e-3);
    // Closed, everything sits on the centre.
    EXPECT_NEAR(View::wheel_position(5, 0.0).x, View::STAGE_X, 1e-3);
    // Slots 10 and 11 take their level from the second argument plus one: 2 gives 3 and 0 gives 1.
    // Slot 3 is level 2 whatever stands there, since the ring slots alternate between levels 1 and
    // 2.
    EXPECT_EQ(View::_level(10, 2), 3);
    EXPECT_EQ(View::_level(11, 0), 1);
    EXPECT_EQ(View::_level(3, 4), 2);
    // Level-1 slots fill the left half and each partner mirrors it.
    for (int k = 0; k < 10; k += 2) {
        // RING_SLOT turns a slot number into a wheel place; the two numberings differ, so a slot
        // must not be passed to wheel_position directly.
        const Vector2 a = View::wheel_position(View::RING_SLOT[static_cast<size_t>(k)], 1.0);
        const Vector2 b = View::wheel_position(View::RING_SLOT[static_cast<size_t>(k + 1)], 1.0);
        EXPECT_LT(a.x, View::STAGE_X) << k;
        // Mirrored points lie equally far from the centre line, so their x values add up to twice
        // STAGE_X.
        EXPECT_NEAR(a.x + b.x, 2 * View::STAGE_X, 1e-3) << k;
        EXPECT_NEAR(a.y, b.y, 1e-3) << k;
    }
}

class SpellbookViewTest : public ::testing::Test {
protected:
    // Each test gets a folder named after itself, so loadouts saved by one test are not found by
    // another.
    fs::path dir = fs::path(QEL_TEST_OUTPUT_DIR) / "spellbook-view" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Declared before the view, which keeps using this page: members are destroyed in reverse
    // order, so the view goes first.
    SpellbookPage page;
    std::unique_ptr<View> view;
    CanvasCommandList canvas;

    void SetUp() override {
        // The content source is set before the catalogue is reset, so the lookups below are
        // answered from this folder.
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
        // Skipping here also skips the test body, which would otherwise use a view that was not
        // created.
        if (!Loadout::by_id(0) || !Loadout::by_id(23)) GTEST_SKIP() << "no spell catalogue";
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Set before the page opens, so that the page works with the emptied folder.
        Loadout::set_user_dir(dir);
        page.open();
        view = std::make_unique<View>(page);
        view->set_size({1280, 810});
    }
    // The user folder is static state and would carry over into the next test.
    void TearDown() override { Loadout::set_user_dir({}); }
    void frame(double dt = 1.0 / 60.0) {
        view->advance(dt);
        // Clearing first leaves the commands of just one frame for a test to search.
        canvas.clear();
        view->draw_now(canvas);
    }
    // The pointer over ring slot k of the open wheel.
    void point_at_slot(int k) {
        // Uses the fully open position even while the wheel is still opening. At 1280x810 the
        // scale is 1 and the origin 0, so wheel positions serve as window positions.
        const Vector2 p = View::wheel_position(View::RING_SLOT[static_cast<size_t>(k)], 1.0);
        view->set_pointer(p);
    }
};

TEST_F(SpellbookViewTest, AClickDuringTheOpeningDoesNothing) {
    page._click(json{{"kind", "book"}, {"data", 1}});
    frame();
    // Guards the premise: one frame after the book is picked, the wheel must still be too closed
    // for hovering.
    ASSERT_LT(view->opening(), View::HOVER_FROM);
    point_at_slot(0);
    view->click();
    frame();
    // The early click is dropped, not kept for later; a kept one would add the spell during the
    // frames that follow.
    EXPECT_TRUE(page.loadout.empty());
    EXPECT_NE(view->hot().value("kind", ""), "spell");
    // Once open, the same place takes the spell after the next drawing.
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_GE(view->opening(), 1.0);
    frame();
    // The hot spot carries both the spell id (12) and its ring slot (0).
    EXPECT_EQ(view->hot(), (json{{"kind", "spell"}, {"data", 12}, {"k", 0}}));
    view->click();
    EXPECT_TRUE(page.loadout.empty()) << "answered only after the next drawing";
    frame();
    ASSERT_EQ(page.loadout.size(), 1u);
    EXPECT_EQ(page.loadout[0]->spell_id, 12);
}

TEST_F(SpellbookViewTest, ARepeatedMessageRaisesNoNewToast) {
    page._click(json{{"kind", "book"}, {"data", 1}});
    for (int i = 0; i < 40; ++i) frame();
    point_at_slot(1);  // a level 2 spell without its partner
    frame();
    view->click();
    frame();
    frame();
    ASSERT_FALSE(view->toast().empty());
    // The first frame answers the click, and by the end of the second the toast has run for one
    // frame, hence the 1/60 taken off.
    EXPECT_NEAR(view->toast_left(), View::TOAST_SECONDS - 1.0 / 60.0, 1e-6);
    for (int i = 0; i < 60; ++i) frame();
    // Taken after a further second of frames. A fresh toast would put the time left back up near
    // TOAST_SECONDS, above this value.
    const double left = view->toast_left();
    view->click();
    frame();
    frame();
    EXPECT_LT(view->toast_left(), left) << "the same text again shows no new toast";
    // An empty status cuts the toast short.
    page._click(json{{"kind", "nothing"}});
    frame();
    EXPECT_LE(view->toast_left(), View::TOAST_CUT);
}

TEST_F(SpellbookViewTest, HotSpotsOfTheRailTheStageAndTheTray) {
    for (int i = 0; i < 40; ++i) frame();
    view->set_pointer({View::STAGE_X, View::STAGE_Y});
    frame();
    EXPECT_EQ(view->hot(), (json{{"kind", "fill"}}));
    view->set_pointer({60, View::RAIL_Y});
    frame();
    EXPECT_EQ(view->hot(), (json{{"kind", "book"}, {"data", 0}}));
    view->click();
    frame();
    // Puts a spell into the tray through the page, so that there is a chosen entry to point at.
    page._click(json{{"kind", "spell"}, {"data", 0}});
    view->set_pointer({176 + 25, 672 + 10 + 25});
    frame();
    EXPECT_EQ(view->hot(), (json{{"kind", "chosen"}, {"data", 0}}));
    view->pointer_left();
    frame();
    // With nothing under the pointer the result is an empty object, not null, so value() can still
    // be called on it.
    EXPECT_EQ(view->hot(), json::object());
    // A smaller window maps the pointer through the scale.
    view->set_size({640, 405});
    // At 640x405 the scale is 0.5 and the origin 0, so half the stage position in the window maps
    // back to the full one.
    view->set_pointer({View::STAGE_X * 0.5f, View::STAGE_Y * 0.5f});
    EXPECT_NEAR(view->mouse().x, View::STAGE_X, 1e-3);
    frame();
    EXPECT_EQ(view->hot(), (json{{"kind", "fill"}}));
}

TEST_F(SpellbookViewTest, TheFamiliarBoxShowsTheGoalThenTheEarnedFamiliar) {
    // Starts true so that the false expected below must have been written by a call.
    bool earned = true;
    EXPECT_EQ(view->shown_familiar(earned), -1) << "the Book of Arcane earns none";
    page._click(json{{"kind", "book"}, {"data", 1}});
    const int harpy = Familiars::of_book(1);
    ASSERT_NE(harpy, Familiars::NONE);
    EXPECT_EQ(view->shown_familiar(earned), harpy);
    EXPECT_FALSE(earned);
    // Filling the loadout from the open book earns its familiar; the id shown stays the same and
    // only the flag changes.
    page._click(json{{"kind", "fill"}});
    EXPECT_EQ(view->shown_familiar(earned), harpy);
    EXPECT_TRUE(earned);
    for (int i = 0; i < 40; ++i) frame();
    view->set_pointer({1000, 740});
    frame();
    EXPECT_EQ(view->hot(), (json{{"kind", "familiar"}, {"data", harpy}}));
}

TEST_F(SpellbookViewTest, TextsFollowTheCappedMenuScaleAndBoxesAreKept) {
    // Gives the size of the first drawn text that matches exactly, or -1 when there is none, so a
    // missing text fails the size checks.
    const auto size_of = [&](const std::string& text) {
        for (const CanvasCommand& c : canvas.commands())
            if (const auto* t = std::get_if<canvas::Text>(&c); t && t->text == text) return t->size;
        return -1;
    };
    view->text_scale = 2.0;
    frame();
    EXPECT_EQ(size_of("CHOSEN SPELLS"), 17) << "13 at the cap of 1.3";
    EXPECT_EQ(size_of("Choose your spells"), 30) << "the display font keeps its size";
    view->text_scale = 1.0;
    view->set_size({640, 405});
    frame();
    EXPECT_EQ(size_of("CHOSEN SPELLS"), 8) << "scaled by 0.5, never below 8";
    // Every glow is the one glow picture, tinted.
    bool glow = false;
    for (const CanvasCommand& c : canvas.commands())
        if (const auto* t = std::get_if<canvas::TextureRect>(&c)) glow = glow || t->texture == SpellbookArt::glow();
    EXPECT_TRUE(glow);
    // The same picture again makes no new boxes.
    const size_t boxes = view->art().boxes_made();
    // Without this the comparison below would also pass if no box had been made at all.
    EXPECT_GT(boxes, 0u);
    frame();
    EXPECT_EQ(view->art().boxes_made(), boxes);
}

TEST(SpellbookViewText, AFamiliarsTextLosesItsNameAndKeepsItsCostApart) {
    const View::FamiliarText t = View::_familiar_text(Familiars::VOID_ORB);
    EXPECT_EQ(t.cost, "Drains 20 health per charge");
    EXPECT_EQ(t.body.find("Void Orb"), std::string::npos);
    EXPECT_NE(t.body.find("knocked back less"), std::string::npos);
}

}  // namespace
}  // namespace qel::test
