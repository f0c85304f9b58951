// The menu drawn by the real renderer: the login screen, the hub on each
// tab with the social dock, and the waiting room of a team game. Pixels are
// checked at points taken from the laid-out controls; the pictures are kept
// as test-output/menu/*.png.

#include <gtest/gtest.h>

#include "platform/gl/WindowFixture.h"

#include <filesystem>

#include "menu/Hub.h"
#include "menu/LoginScreen.h"
#include "menu/RoomScreen.h"
#include "menu/SocialDock.h"
#include "menu/SplashScreen.h"
#include "menu/WaitingRoomView.h"
#include "net/LockstepRig.h"
#include "online/LobbyClient.h"
#include "online/Preloader.h"
#include "online/WaitingRoom.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/image/ImageIO.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/TextureRect.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/backend/FontLibraryTextMeasurer.h"
#include "presentation/OriginalFigure.h"
#include "progression/AchievementsView.h"
#include "ui/UiKitFixture.h"
#include "ui/UiPictures.h"
#include "ui/UiThemeBuilder.h"
#include "world/MapRegistry.h"

namespace qel::test {
namespace {

using nlohmann::json;

using test::shared_window;

Color8 pixel(const Image& img, Vector2 at) { return img.get_pixel(static_cast<int>(at.x), static_cast<int>(at.y)); }

bool near(Color8 p, Color want, int tolerance = 6) {
    auto c = [](float v) { return int(v * 255.0f + 0.5f); };
    return std::abs(p.r - c(want.r)) <= tolerance && std::abs(p.g - c(want.g)) <= tolerance &&
           std::abs(p.b - c(want.b)) <= tolerance;
}

// A button anywhere under `root` with this text.
const Button* button_named(const Node* root, const std::string& text) {
    for (const auto& child : root->children()) {
        if (auto* b = dynamic_cast<const Button*>(child.get()); b && b->text() == text) return b;
        if (const Button* b = button_named(child.get(), text)) return b;
    }
    return nullptr;
}

class MenuScreen : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
        FontLibraryTextMeasurer::install_shared();
        renderer = std::make_unique<GlCanvasRenderer>();
        ASSERT_TRUE(renderer->init());
        SocialDock::forget_cache();
    }
    void TearDown() override {
        Hub::start_tab = "Home";
        TextMeasurer::install(nullptr);
        UiKitFixture::TearDown();
    }

    Control* menu_root(SceneTree& tree) {
        auto* root = tree.root()->make_child<Control>("Menu");
        root->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        root->set_theme(UiThemeBuilder::menu_theme());
        return root;
    }

    Image shoot(SceneTree& tree, UiViewport* vp, const std::string& name) {
        vp->update_layout();
        tree.run_frame_ticks(0, 0.016);
        const Vector2 win = vp->window_size();
        const TextureHandle target = renderer->create_render_target(int(win.x), int(win.y));
        const CanvasFrame frame = CanvasFrameBuilder::build(tree, vp->logical_size());
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(renderer->begin_target(target, Color::black()));
            renderer->set_view(vp->mapping().transform());
            renderer->draw_frame(frame);
        }
        Image shot = renderer->read_pixels();
        renderer->release_render_target(target);
        const auto out = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "menu";
        std::filesystem::create_directories(out);
        ImageIO::save_png((out / (name + ".png")).string(), shot);
        return shot;
    }
    Vector2 centre(UiViewport* vp, const Control* c) { return vp->mapping().to_window(c->global_rect().center()); }

    // A pixel inside the control that differs from black: it was drawn.
    bool drawn(const Image& shot, UiViewport* vp, const Control* c) {
        Color8 p = pixel(shot, centre(vp, c));
        return p.r + p.g + p.b > 30;
    }

    std::unique_ptr<GlCanvasRenderer> renderer;
};

TEST_F(MenuScreen, TheLoginScreen) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    LobbyClient lobby;
    auto* login = menu_root(tree)->add(std::make_unique<LoginScreen>(lobby));
    Image shot = shoot(tree, vp, "login");
    const Button* offline = button_named(login, LoginScreen::OFFLINE);
    ASSERT_TRUE(offline);
    EXPECT_TRUE(drawn(shot, vp, offline));
    // The form stands in the middle of the window.
    EXPECT_NEAR(offline->global_rect().center().x, 640.0f, 1.0f);
}

// The splash picture fills the window under the text: spots of the picture
// clear of the text show its own colours, and the title is drawn over it.
TEST_F(MenuScreen, TheSplashPictureUnderItsText) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    Preloader preloader;
    auto* splash = menu_root(tree)->add(std::make_unique<SplashScreen>(preloader));
    Image shot = shoot(tree, vp, "splash");
    const Image& picture = UiPictures::image(SplashScreen::PICTURE);
    ASSERT_FALSE(picture.empty());
    const TextureRect* pic = splash->picture();
    Rect2 where, source;
    ASSERT_TRUE(pic->placement(where, source));
    const Rect2 box = pic->global_rect();
    auto on_screen = [&](Vector2 at) {
        const Vector2 local{where.position.x + (at.x - source.position.x) * where.size.x / source.size.x,
                            where.position.y + (at.y - source.position.y) * where.size.y / source.size.y};
        return vp->mapping().to_window(box.position + local);
    };
    // The moon, the far ridge and the near ridge: each spot inside an even patch.
    for (Vector2 at : {Vector2{434, 140}, Vector2{320, 240}, Vector2{100, 350}}) {
        const Color8 want = picture.get_pixel(int(at.x), int(at.y));
        const Color8 got = pixel(shot, on_screen(at));
        EXPECT_NEAR(got.r, want.r, 10) << at.x << "," << at.y;
        EXPECT_NEAR(got.g, want.g, 10) << at.x << "," << at.y;
        EXPECT_NEAR(got.b, want.b, 10) << at.x << "," << at.y;
    }
    // Over the dark sky the title's letters are much brighter than the picture.
    const Rect2 title = splash->title()->global_rect();
    int bright = 0;
    for (float y = title.position.y; y < title.end().y; y += 2.0f)
        for (float x = title.position.x; x < title.end().x; x += 2.0f) {
            const Vector2 w = vp->mapping().to_window({x, y});
            const Color8 p = pixel(shot, w);
            if (p.r + p.g + p.b > 450) ++bright;
        }
    EXPECT_GT(bright, 20) << "the title shows over the picture";
}

TEST_F(MenuScreen, TheHubOnEveryTabWithTheSocialDock) {
    LobbyClient lobby;
    std::vector<json> users;
    for (int i = 0; i < 12; ++i) users.push_back({{"name", "Player" + std::to_string(i)}, {"status", "idle"}});
    lobby.handle_text(json{{"t", "online"}, {"users", users}}.dump());
    lobby.handle_text(json{{"t", "chat"}, {"from", "Ann"}, {"text", "<b>hello</b> [color=red]x[/color]"}}.dump());
    lobby.handle_text(
        json{{"t", "games"}, {"games", {{{"id", 1}, {"title", "Duel"}, {"players", 1}, {"max", 2}}}}}.dump());
    for (const std::string& tab : Hub::tabs()) {
        SceneTree tree;
        UiViewport* vp = UiViewport::install(tree, {1280, 720});
        Hub::start_tab = tab;
        auto* hub = menu_root(tree)->add(std::make_unique<Hub>(lobby));
        Image shot = shoot(tree, vp, "hub_" + tab);
        ASSERT_EQ(hub->current_tab(), tab);
        // The dock stands inside the window, its chat field drawn.
        EXPECT_LE(hub->dock()->global_rect().end().x, 1280.0f) << tab;
        EXPECT_TRUE(drawn(shot, vp, hub->dock()->input())) << tab;
        EXPECT_EQ(hub->dock()->people_shown().size(), 12u);
        ASSERT_FALSE(hub->dock()->lines().empty());
        EXPECT_EQ(hub->dock()->lines().back(), "Ann: <b>hello</b> [color=red]x[/color]");
        // The player's wendrel stands beside the tabs.
        ASSERT_NE(hub->standing_wendrel(), nullptr);
        EXPECT_TRUE(drawn(shot, vp, hub->standing_wendrel())) << tab;
    }
}

TEST_F(MenuScreen, TheWaitingRoomInTeamColours) {
    LockstepRig net(3);
    LobbyClient lobby;
    MapRegistry registry;
    WaitingRoom room(*net.links[0], lobby, registry);
    room.prebuild = [](int, int64_t) {};
    room.apply_options({{"players", 4}, {"teams", true}, {"online_bots", {1}}});
    for (int i = 0; i < 20; ++i) net.pump();
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    auto* view = menu_root(tree)->add(std::make_unique<WaitingRoomView>(room));
    Image shot = shoot(tree, vp, "waiting_room_teams");
    ASSERT_EQ(view->swatches().size(), 4u);
    const Color want[] = {Color::from_rgba8(255, 0, 0), Color::from_rgba8(0, 0, 255), Color::from_rgba8(255, 136, 0),
                          Color::from_rgba8(0, 136, 255)};
    for (size_t i = 0; i < 4; ++i) {
        Color8 p = pixel(shot, centre(vp, view->swatches()[i]));
        EXPECT_TRUE(near(p, want[i])) << "seat " << i << " is " << int(p.r) << ", " << int(p.g) << ", " << int(p.b);
    }
    EXPECT_TRUE(view->controls_shown());
    // The three players' seats stand their wendrels; the bot's none.
    ASSERT_EQ(view->figures().size(), 3u);
    for (const OriginalFigure* f : view->figures()) EXPECT_TRUE(drawn(shot, vp, f));
}

TEST_F(MenuScreen, TheRoomWithItsGameOptionsAndAJoinRequest) {
    LockstepRig net(2);
    LobbyClient lobby;
    MapRegistry registry;
    WaitingRoom room(*net.links[0], lobby, registry);
    room.prebuild = [](int, int64_t) {};
    for (int i = 0; i < 20; ++i) net.pump();
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    auto* screen = menu_root(tree)->add(std::make_unique<RoomScreen>(room));
    screen->open_options();
    ASSERT_TRUE(screen->options_open());
    screen->show_join_request({{"game", 3}, {"user", "Zed[b]"}, {"from", 5}});
    Image shot = shoot(tree, vp, "room_options_and_request");
    EXPECT_EQ(screen->join_prompt(), "Zed[b] asks to join.");
    for (const char* text : {"Apply", "Cancel", "Let in", "Refuse", "Leave", "Seats +"}) {
        const Button* b = button_named(screen, text);
        ASSERT_TRUE(b) << text;
        EXPECT_TRUE(drawn(shot, vp, b)) << text;
    }
    // The dialog's buttons stand in columns: the step buttons alike, a row's
    // single button as wide as the seats' pair, the closing pair alike, and
    // every row's buttons ending at one right edge.
    const Button* minus = button_named(screen, "Seats -");
    const Button* plus = button_named(screen, "Seats +");
    ASSERT_TRUE(minus && plus);
    const float pair = plus->global_rect().end().x - minus->global_rect().position.x;
    EXPECT_FLOAT_EQ(minus->size().x, plus->size().x);
    for (const char* text : {"Turn time", "Rounds", "Teams"}) {
        const Button* b = button_named(screen, text);
        ASSERT_TRUE(b) << text;
        EXPECT_FLOAT_EQ(b->size().x, pair) << text;
        EXPECT_FLOAT_EQ(b->global_rect().end().x, plus->global_rect().end().x) << text;
    }
    EXPECT_FLOAT_EQ(button_named(screen, "Cancel")->size().x, button_named(screen, "Apply")->size().x);
    // Its seats' swatches are still there beside the dialog, dimmed by the
    // shade the dialog stands on (black at 0.55).
    ASSERT_FALSE(screen->view()->swatches().empty());
    Color8 p = pixel(shot, centre(vp, screen->view()->swatches()[0]));
    EXPECT_TRUE(near(p, Color::from_rgba8(115, 0, 0))) << int(p.r) << ", " << int(p.g) << ", " << int(p.b);
}

// Opened over a bright screen, the achievements card stands whole from its
// first frame: only the shade behind it fades in.
TEST_F(MenuScreen, TheAchievementsCardIsWholeWhileItsShadeFadesIn) {
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1280, 720});
    Control* root = menu_root(tree);
    auto* bright = root->make_child<ColorRect>();
    bright->set_color(Color::white());
    bright->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    auto* view = root->make_child<AchievementsView>();
    view->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    view->show_for({{"name", "Ann"}});
    ASSERT_LT(view->opacity(), 0.5);
    Image shot = shoot(tree, vp, "achievements_opening");
    const AchievementsView::Layout l = AchievementsView::layout_for(1280, 720);
    // Above the title, in the middle of the card's top: the card's own colour.
    const Vector2 at = vp->mapping().to_window({640.0f, static_cast<float>((720 - l.card_h) / 2 + 10)});
    const Color8 p = pixel(shot, at);
    EXPECT_LT(p.r + p.g + p.b, 150) << int(p.r) << ", " << int(p.g) << ", " << int(p.b);
    // Outside the card the white screen still shows, under a shade that has only begun.
    EXPECT_GT(pixel(shot, vp->mapping().to_window({20, 20})).r, 200);
}

}  // namespace
}  // namespace qel::test
