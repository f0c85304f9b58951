// Lessons and the sandbox in a real window: a page with its hint, the end
// panel, the sandbox panel and the dummy reticle, green and red. Pictures are
// kept as test-output/practice/window_*.png.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "MatchScreen.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputRouter.h"
#include "platform/scene/SceneTree.h"
#include "practice/DummyReticle.h"
#include "practice/PracticeInstall.h"
#include "practice/PracticeOverlay.h"
#include "practice/Sandbox.h"
#include "practice/TargetView.h"
#include "practice/Tutorial.h"
#include "presentation/GameCamera.h"
#include "spells/SpellBehaviours.h"
#include "units/Player.h"
#include "world/MapRegistry.h"

namespace qel {
namespace {

// Opens a match screen in a hidden window, runs real frames and compares pixels of the kept
// pictures with positions taken from the overlay, the camera and the reticle. A test first lets
// start() put the match settings into the shared registry, then opens the window with them, waits
// for the rules to begin and gives the screen a few more frames before each picture. The tree is
// declared before the loop that is built on it, so it is also destroyed after it. The screen is
// owned by the tree, and the pointer to it is set only once the window has opened.
struct PracticeWindow {
    SceneTree tree;
    GlFrameLoop loop{tree};
    MatchScreen* screen = nullptr;

    bool open(const nlohmann::json& settings) {
        WindowSettings s;
        s.width = 1280;
        s.height = 720;
        s.hidden = true;
        s.vsync = false;
        if (!loop.open(s)) return false;
        screen = tree.root()->add(std::make_unique<MatchScreen>(settings, 0));
        // The screen is fitted to the window's own size, so the overlay's rectangles can be used
        // as pixel positions in the pictures.
        screen->fit({1280, 720});
        auto* router = tree.root()->make_child<InputRouter>();
        // The hook runs ahead of the widgets and reaches the screen through this struct, which
        // therefore must stay where it is once opened.
        router->add_pre_widget_hook([this](InputEvent& e) { screen->handle(e); }, screen);
        screen->set_router(router);
        loop.set_router(router);
        return true;
    }
    bool until(const std::function<bool()>& done, int limit) { return test::frames_until(loop, done, limit); }
    Image shot(const std::string& name) { return test::keep_next_frame(loop, "practice", name); }
    PracticeOverlay* overlay() const {
        // The overlay is looked up by name under the HUD. The result is null when either node is
        // absent or has another type.
        Node* hud = screen->find_child("HUD");
        return hud ? dynamic_cast<PracticeOverlay*>(hud->find_child("PracticeOverlay")) : nullptr;
    }
};

class PracticeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These registrations are shared by the whole process, so they are made anew for each
        // test, in the same order as in the headless rig.
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
        SpellBehaviours::register_all();
        PracticeInstall::install();
        Tutorial::progress_dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "practice" / "window";
        std::filesystem::create_directories(Tutorial::progress_dir);
    }
    void TearDown() override {
        Tutorial::progress_dir.clear();
        // The registry is a single instance that outlives the test, so it is passed to leave()
        // after each one, the sandbox test included.
        Tutorial::leave(MapRegistry::instance());
    }
};

bool near(Color8 c, int r, int g, int b, int tol = 40) {
    // The tolerance holds for each channel by itself: with 40, a wanted 214 accepts 174 to 254.
    return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

TEST_F(PracticeWindowTest, APageWithItsHintThenTheEndPanel) {
    // The settings must be in the registry before the window is opened with them on the lines
    // below.
    Tutorial::start(MapRegistry::instance(), 0);
    PracticeWindow w;
    if (!w.open(MapRegistry::instance().get_meta(MapRegistry::GAME_SETTINGS))) GTEST_SKIP() << "no display";
    Game& g = *w.screen->game();
    Tutorial* t = nullptr;
    // The assignment inside the condition leaves t set when the wait succeeds. While there are no
    // practice rules yet the cast gives null and the second half is not evaluated.
    ASSERT_TRUE(w.until([&] { return (t = dynamic_cast<Tutorial*>(g.practice())) && t->awaiting_enter; }, 1200));
    // A condition that is never met makes this a plain run of five frames, so its result is
    // ignored.
    w.until([] { return false; }, 5);
    PracticeOverlay* view = w.overlay();
    ASSERT_NE(view, nullptr);
    const Image page = w.shot("window_page.png");
    const Rect2 box = view->note_rect();
    // The pale card inside its frame, at the top right clear of the text.
    const Color8 inside =
        page.get_pixel(static_cast<int>(box.position.x + box.size.x - 14), static_cast<int>(box.position.y + 12));
    EXPECT_TRUE(near(inside, 245, 237, 214)) << int(inside.r) << " " << int(inside.g) << " " << int(inside.b);
    // The hint's line, the card's last, holds dark text.
    int dark = 0;
    // The strip covers 14 rows, starting 28 px above the card's lower edge. The card's red is near
    // 245, so a value under 150 is ink.
    const int hint_y = static_cast<int>(box.position.y + box.size.y - 28);
    for (int y = hint_y; y < hint_y + 14; ++y)
        for (int x = static_cast<int>(box.position.x + 12); x < static_cast<int>(box.position.x + 200); ++x)
            if (page.get_pixel(x, y).r < 150) ++dark;
    EXPECT_GT(dark, 20);

    // The first target at a known pose: phase 0 is [4, 36, 18], its red centre
    // at the head, 4 px right of and 4 px above the minion's centre.
    Creature* target = t->units[0].get();
    ASSERT_NE(target, nullptr);
    auto* view_of_target = dynamic_cast<TargetView*>(target->find_child(TargetView::NODE_NAME));
    ASSERT_NE(view_of_target, nullptr);
    view_of_target->phase = 0.0;
    // The large negative accumulator keeps the time of the coming frames from reaching the next
    // step, so the pose set by the call below holds while the picture is taken. It is checked
    // again after the picture.
    view_of_target->accumulator = -1e9;
    view_of_target->advance(0.0);
    const Image posed = w.shot("window_target.png");
    ASSERT_EQ(view_of_target->pose, (TargetView::Pose{4, 36, 18}));
    // World y grows downwards, so 4 px above the centre is a subtraction. The camera turns the
    // point into a pixel of the window.
    const Vector2 head = w.screen->camera()->world_to_screen({target->position.x + 4.0f, target->position.y - 4.0f});
    const Color8 red = posed.get_pixel(static_cast<int>(head.x), static_cast<int>(head.y));
    EXPECT_TRUE(near(red, 255, 0, 0, 60)) << int(red.r) << " " << int(red.g) << " " << int(red.b);

    // Emptying the hit points stands in for playing the lesson; the rules need some frames to
    // notice and finish it.
    for (Creature* c : g.state().creatures) c->set_hp(0);
    ASSERT_TRUE(w.until([&] { return t->finished; }, 1200));
    w.until([] { return false; }, 3);
    const Image end = w.shot("window_end.png");
    const auto buttons = view->end_buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].label, "Next lesson");
    // The kit's buttons: the first is the primary, gold; the others the plain fill.
    const auto fill = [&](const PracticeOverlay::Button& b) {
        return end.get_pixel(static_cast<int>(b.rect.position.x + 8),
                             static_cast<int>(b.rect.position.y + b.rect.size.y / 2));
    };
    const Color8 gold = fill(buttons[0]);
    EXPECT_TRUE(near(gold, 245, 189, 74, 50)) << int(gold.r) << " " << int(gold.g) << " " << int(gold.b);
    const Color8 plain = fill(buttons[1]);
    // The plain fill is told from gold by its hue: it has more blue than red, while gold has far
    // more red.
    EXPECT_GT(plain.b, plain.r) << int(plain.r) << " " << int(plain.g) << " " << int(plain.b);
    // The panel round them is the kit's dark card.
    const Rect2 card = view->end_rect();
    // This point lies near the card's lower left corner, 12 px in and 8 px up.
    const Color8 back =
        end.get_pixel(static_cast<int>(card.position.x + 12), static_cast<int>(card.position.y + card.size.y - 8));
    // The sum of the three channels serves as brightness.
    EXPECT_LT(back.r + back.g + back.b, plain.r + plain.g + plain.b);
}

TEST_F(PracticeWindowTest, TheSandboxPanelAndTheReticle) {
    Sandbox::start(MapRegistry::instance());
    PracticeWindow w;
    if (!w.open(MapRegistry::instance().get_meta(MapRegistry::GAME_SETTINGS))) GTEST_SKIP() << "no display";
    Game& g = *w.screen->game();
    Sandbox* s = nullptr;
    ASSERT_TRUE(w.until([&] { return (s = dynamic_cast<Sandbox*>(g.practice())) && s->begun; }, 1200));
    w.until([] { return false; }, 3);
    PracticeOverlay* view = w.overlay();
    ASSERT_NE(view, nullptr);
    const Image panel = w.shot("window_sandbox.png");
    const auto buttons = view->sandbox_buttons();
    ASSERT_EQ(buttons.size(), 5u);
    // The buttons are the kit's, lighter than the card they sit on.
    const int mid = static_cast<int>(buttons[1].rect.position.y + buttons[1].rect.size.y / 2);
    const Color8 heal = panel.get_pixel(static_cast<int>(buttons[1].rect.position.x + 8), mid);
    // The same row is read 6 px left of the button, where the card shows. The sum must differ by
    // more than 40, so a faint difference in shade is not enough.
    const Color8 card = panel.get_pixel(static_cast<int>(buttons[1].rect.position.x - 6), mid);
    EXPECT_GT(heal.r + heal.g + heal.b, card.r + card.g + card.b + 40)
        << int(heal.r) << " " << int(heal.g) << " " << int(heal.b);

    // The dummy is removed before placing starts, and the test stops here if that is refused.
    ASSERT_TRUE(s->remove_dummy(g));
    s->start_placing(g);
    w.until([] { return false; }, 3);
    auto* reticle = dynamic_cast<DummyReticle*>(w.screen->find_child("DummyReticle"));
    ASSERT_NE(reticle, nullptr);
    const PixelTerrain* land = g.pixel_terrain();
    ASSERT_NE(land, nullptr);
    // Over open air high above the wendrel, then inside the ground beside it.
    const Player& me = *g.player(0);
    for (const bool air : {true, false}) {
        // With y growing downwards, 150 less is in the air and 120 more is in the ground. Both
        // points are 120 px to the player's right.
        Vec2 at{me.position.x + 120, air ? me.position.y - 150 : me.position.y + 120};
        // The override is a world position that takes the pointer's place; two frames pass before
        // the disc is read.
        reticle->pointer_override = at;
        w.until([] { return false; }, 2);
        const DummyReticle::Disc d = reticle->disc();
        EXPECT_EQ(d.valid, air);
        const Image shot = w.shot(air ? "window_reticle_green.png" : "window_reticle_red.png");
        // The disc's centre is a world point as well and has to go through the camera before it
        // can index the picture.
        const Vector2 c = w.screen->camera()->world_to_screen({d.centre.x, d.centre.y});
        const Color8 px = shot.get_pixel(static_cast<int>(c.x), static_cast<int>(c.y));
        if (air) {
            // Only the order of green and red is compared, so the test does not depend on an exact
            // shade.
            EXPECT_GT(px.g, px.r) << int(px.r) << " " << int(px.g) << " " << int(px.b);
        } else {
            EXPECT_GT(px.r, px.g) << int(px.r) << " " << int(px.g) << " " << int(px.b);
        }
    }
}

}  // namespace
}  // namespace qel
