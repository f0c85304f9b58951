// Local matches in a real window with the classic HUD: two seats at
// 1280 x 720 with the timer, a tooltip and damage numbers; six seats at
// 1920 x 1080 with the touch controls and the locked bar shown faded in a
// computer player's turn. Pixels are checked at chosen points (a card bar's
// top line in the seat colour, a timer ring, the frame corner); the pictures
// are kept as test-output/hud/*.png.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MatchScreen.h"
#include "core/FolderContentDir.h"
#include "core/SimInput.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputMap.h"
#include "platform/input/InputRouter.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/ClassicHud.h"
#include "presentation/FpsDisplay.h"
#include "presentation/GameCamera.h"
#include "presentation/TouchControls.h"
#include "ui/UiPictures.h"

namespace qel {
namespace {

struct HudWindow {
    SceneTree tree;
    GlFrameLoop loop{tree};
    MatchScreen* screen = nullptr;
    Uint32 window_id = 0;
    int w = 0, h = 0;

    FpsDisplay* fps = nullptr;
    int toggles = 0;
    // Key presses that got past every hook (a text field would see these).
    std::vector<int> reached;

    bool open(int width, int height, nlohmann::json settings) {
        w = width;
        h = height;
        WindowSettings s;
        s.width = width;
        s.height = height;
        s.hidden = true;
        s.vsync = false;
        if (!loop.open(s)) return false;
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        auto* router = tree.root()->make_child<InputRouter>();
        screen = tree.root()->add(std::make_unique<MatchScreen>(std::move(settings), -1));
        screen->set_router(router);
        screen->fit({static_cast<float>(width), static_cast<float>(height)});
        fps = tree.root()->add(std::make_unique<FpsDisplay>());
        fps->toggle_fullscreen = [this] { ++toggles; };
        router->add_pre_widget_hook([this](InputEvent& e) { fps->handle_window_key(e); }, fps);
        router->add_pre_widget_hook([this](InputEvent& e) { screen->handle(e); }, screen);
        router->set_widget_stage([this](InputEvent& e) {
            if (const KeyInput* k = e.as_key(); k && k->pressed) reached.push_back(k->physical);
        });
        loop.set_router(router);
        window_id = SDL_GetWindowID(loop.window().sdl_window());
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.frame(1.0 / 60);
    }
    bool until(const std::function<bool()>& done, int limit) { return test::frames_until(loop, done, limit); }
    void key(SDL_Scancode code) { test::press_key(loop, window_id, code); }
    void key_event(SDL_Scancode code, SDL_Keycode sym, bool down, bool repeat = false, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        e.key.windowID = window_id;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void button(bool down, Vector2 at) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
    }
    void mouse_to(Vector2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_id;
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
    }
    Image shot(const std::string& name) { return test::keep_next_frame(loop, "hud", name); }
};

float dist(Color8 a, Color b) {
    return std::abs(a.r / 255.0f - b.r) + std::abs(a.g / 255.0f - b.g) + std::abs(a.b / 255.0f - b.b);
}

// A pixel of a card's health bar, on the top line of its fill.
Vector2 card_bar_pixel(const ClassicHud& hud, const ClassicHud::CardRow& row) {
    const Game& g = *hud.game;
    float names = 0;
    for (int s = 0; s < g.seat_count(); ++s) names = std::max(names, ClassicHud::_w(hud._unit_name(g.player(s))));
    // The middle of the fill's top line (its ends lie under the rounded rims).
    const float length = 17.0f + static_cast<float>(hud.bar_width(row.seat));
    const float x = names + 48 + 3 + (length - 6) / 2, y = static_cast<float>(row.y + row.h / 2 - 5);
    const float k = static_cast<float>(hud.ui_scale);
    return {x * k + k / 2, y * k + k / 2};
}

void check_cards(const Image& img, const ClassicHud& hud) {
    ASSERT_FALSE(hud.rows().empty());
    for (const auto& row : hud.rows()) {
        const Vector2 p = card_bar_pixel(hud, row);
        EXPECT_LT(dist(img.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y)), row.unit->player_color), 0.2f)
            << "the bar of seat " << row.seat;
    }
}

void check_frame_corner(const Image& img, const ClassicHud& hud) {
    const Image& corner = UiPictures::image(std::string(ClassicHud::DIR) + "frame_corner.png");
    ASSERT_FALSE(corner.empty());
    const int k = static_cast<int>(hud.ui_scale);
    const Color8 want = corner.get_pixel(1, 1);
    const Color8 got = img.get_pixel(k + k / 2, k + k / 2);
    EXPECT_LT(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 40);
}

class HudWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qel_hud_window_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        UserPaths::set_user_dir(dir);
        UserPaths::set_content_root(QEL_CONTENT_DIR);
    }
    void TearDown() override {
        ::unsetenv("QEL_TOUCH");
        UserPaths::set_user_dir({});
        std::filesystem::remove_all(dir);
        InputMap::shared().release_all();
    }
    std::filesystem::path dir;
};

TEST_F(HudWindowTest, TwoSeatsWithTheTimerATooltipAndDamageNumbers) {
    HudWindow m;
    if (!m.open(1280, 720, nlohmann::json{{"players", 2}, {"seed", 7}, {"turn_time", 75}}))
        GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *m.screen->game();
    ClassicHud& hud = *m.screen->hud();
    ASSERT_TRUE(m.until([&]() { return g.game_started() && g.turn_phase() == TurnPhase::MOVE; }, 900));
    // The turn clock runs on the wall: under a loaded machine the frames below
    // take longer than their 2 s of play, and the clock may show it.
    const double turn_began = g.wall_now();
    m.frames(120);  // the bar slides up, the cards grow, the bubble drops in
    ASSERT_EQ(hud.bar_q(), 0);
    ASSERT_FALSE(hud._row().empty());
    const Vector2 slot = hud.slot_centre(0);
    m.mouse_to({slot.x * static_cast<float>(hud._bs()), slot.y * static_cast<float>(hud._bs())});
    g.player(1)->hp -= 30;
    m.frames(3);
    EXPECT_EQ(hud.hover(), hud._row().front());
    EXPECT_FALSE(hud.splats().empty());
    const Image img = m.shot("two_seats_1280.png");
    ASSERT_FALSE(img.empty());
    EXPECT_TRUE(hud.timer_shown());
    const double elapsed = g.wall_now() - turn_began;
    EXPECT_GT(g.turn_clock().left(), 75.0 - elapsed - 1.0) << "the turn has just begun";
    EXPECT_LT(g.turn_clock().left(), 75.0);
    check_cards(img, hud);
    check_frame_corner(img, hud);
    // The timer's second ring, left of its backdrop.
    const int cx = 640;
    const Color8 ring = img.get_pixel(cx - 49, 20);
    EXPECT_LT(std::abs(ring.r - 179) + std::abs(ring.g - 146) + std::abs(ring.b - 40), 40);
    // The tooltip: a light box right of the timer, at the top.
    int light = 0;
    for (int x = cx + 60; x < cx + 300; ++x) {
        const Color8 c = img.get_pixel(x, 8);
        if (c.r > 180 && c.g > 180 && c.b > 180) ++light;
    }
    EXPECT_GT(light, 100) << "the spell's tooltip hangs from the top";
}

TEST_F(HudWindowTest, AGrownCardShowsTheRecolouredFaceOfItsWendrel) {
    HudWindow m;
    if (!m.open(1280, 720, nlohmann::json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}))
        GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *m.screen->game();
    ClassicHud& hud = *m.screen->hud();
    ASSERT_TRUE(m.until([&]() { return g.game_started() && g.turn_phase() == TurnPhase::MOVE; }, 900));
    m.frames(60);  // the card of the seat to move has grown
    const Image img = m.shot("portraits_1280.png");
    ASSERT_FALSE(img.empty());
    const ClassicHud::CardRow* grown = nullptr;
    for (const auto& row : hud.rows())
        if (row.h == ClassicHud::CARD_HIGH) grown = &row;
    ASSERT_TRUE(grown);
    const ClassicHud::Portrait* held = hud.shown_portrait(grown->unit);
    ASSERT_TRUE(held);
    ASSERT_TRUE(held->classic);
    ASSERT_EQ(held->pieces.size(), 1u);
    // The face as drawn this frame: the figure's recoloured bake, at half size.
    const Image* face = TextureRegistry::shared().pixels(held->pieces[0].texture);
    ASSERT_TRUE(face);
    ASSERT_EQ(face->width(), 32);
    const auto [box, alpha] = ClassicHud::portrait_box(*grown);
    ASSERT_EQ(alpha, 1.0f);
    // An opaque texel left of the names (which start 38 units in); one texel a box unit.
    const float k = static_cast<float>(hud.ui_scale);
    int checked = 0;
    for (int ty = 8; ty < 44 && checked < 3; ty += 3)
        for (int tx = 4; tx < 26 && checked < 3; ++tx) {
            const Color8 want = face->get_pixel(tx, ty);
            if (want.a != 255) continue;
            const Color8 got = img.get_pixel(static_cast<int>((box.position.x + tx + 0.5f) * k),
                                             static_cast<int>((box.position.y + ty + 0.5f) * k));
            EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 3)
                << "texel " << tx << "," << ty;
            ++checked;
        }
    EXPECT_EQ(checked, 3) << "the head has opaque texels in the box";
}

TEST_F(HudWindowTest, SixSeatsWithTouchControlsAndTheGhostBar) {
    ::setenv("QEL_TOUCH", "1", 1);
    std::ofstream(dir / "settings.cfg") << "[ui]\nspellbar_locked=true\n";
    HudWindow m;
    if (!m.open(1920, 1080, nlohmann::json{{"players", 6}, {"seed", 11}, {"turn_time", 0}, {"bots", {1, 2, 3, 4, 5}}}))
        GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *m.screen->game();
    ClassicHud& hud = *m.screen->hud();
    ASSERT_NE(m.screen->touch(), nullptr);
    ASSERT_TRUE(m.until([&]() { return g.game_started() && g.turn_phase() == TurnPhase::MOVE; }, 900));
    m.frames(60);
    EXPECT_DOUBLE_EQ(hud.ui_scale, 3.0);
    EXPECT_FLOAT_EQ(m.screen->camera()->zoom().x, 2.25f);
    m.shot("six_seats_touch_1920.png");
    // Seat 0 skips: a computer player's turn shows seat 0's bar faded.
    m.key(SDL_SCANCODE_Q);
    ASSERT_TRUE(m.until([&]() { return g.current_player_index() == 1 && g.turn_phase() == TurnPhase::MOVE; }, 1200));
    m.frames(60);
    EXPECT_TRUE(hud._ghost());
    EXPECT_FLOAT_EQ(hud.bar_alpha(), ClassicHud::GHOST_ALPHA);
    g.player(3)->hp -= 40;
    m.frames(3);
    const Image img = m.shot("six_seats_ghost_1920.png");
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(hud.rows().size(), 6u);
    check_cards(img, hud);
    check_frame_corner(img, hud);
    // The menu button of the touch controls stands at the right.
    const TouchControls::Button* menu = m.screen->touch()->button("menu");
    ASSERT_NE(menu, nullptr);
    const Color8 c =
        img.get_pixel(static_cast<int>(menu->centre.x), static_cast<int>(menu->centre.y - menu->radius * 0.8f));
    EXPECT_GT(c.r + c.g + c.b, 60) << "a painted frame, not the sky";
}

// The "spell" commands of the samples logged from entry `from` on, and
// whether any of them carried a press of fire.
std::pair<std::vector<int>, bool> picks_since(const Game& g, size_t from) {
    std::vector<int> picks;
    bool fired = false;
    for (size_t i = from; i < g.play_log().input_log().size(); ++i) {
        const nlohmann::json& s = g.play_log().input_log()[i];
        if (!s.is_array() || s.size() < 6) continue;
        if (s[1].is_number_integer() && (s[1].get<int64_t>() & SimInput::FIRE)) fired = true;
        for (const auto& c : s[5])
            if (c.is_array() && c.size() == 2 && c[0] == "spell" && !c[1].empty()) picks.push_back(c[1][0].get<int>());
    }
    return {picks, fired};
}

TEST_F(HudWindowTest, SdlEventsReachTheHudAsTheyShould) {
    HudWindow m;
    if (!m.open(1280, 720, nlohmann::json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}))
        GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *m.screen->game();
    ClassicHud& hud = *m.screen->hud();
    ASSERT_TRUE(m.until([&]() { return g.game_started() && g.turn_phase() == TurnPhase::MOVE; }, 900));
    m.frames(90);
    ASSERT_EQ(hud.bar_q(), 0);
    // F11 held: one toggle, the repeats pass without effect.
    m.key_event(SDL_SCANCODE_F11, SDLK_F11, true);
    for (int i = 0; i < 3; ++i) m.key_event(SDL_SCANCODE_F11, SDLK_F11, true, true);
    m.key_event(SDL_SCANCODE_F11, SDLK_F11, false);
    m.frames(2);
    EXPECT_EQ(m.toggles, 1);
    // Alt+Enter toggles and never reaches a widget.
    m.reached.clear();
    m.key_event(SDL_SCANCODE_RETURN, SDLK_RETURN, true, false, KMOD_LALT);
    m.key_event(SDL_SCANCODE_RETURN, SDLK_RETURN, false, false, KMOD_LALT);
    m.frames(2);
    EXPECT_EQ(m.toggles, 2);
    EXPECT_EQ(std::count(m.reached.begin(), m.reached.end(), SDL_SCANCODE_RETURN), 0);
    // A digit by its meaning: the layout's 1 on the place of Q picks slot 0.
    const size_t before = g.play_log().input_log().size();
    m.key_event(SDL_SCANCODE_Q, SDLK_1, true);
    m.key_event(SDL_SCANCODE_Q, SDLK_1, false);
    m.frames(3);
    const auto by_key = picks_since(g, before);
    EXPECT_EQ(by_key.first, std::vector<int>{0});
    // A click on the same spell of the bar: the same command, and no fire.
    ASSERT_TRUE(m.until([&]() { return hud.bar_open_for_picks() && hud.bar_q() == 0; }, 600));
    ASSERT_FALSE(hud._row().empty());
    const size_t mid = g.play_log().input_log().size();
    const Vector2 slot = hud.slot_centre(0);
    const Vector2 at{slot.x * static_cast<float>(hud._bs()), slot.y * static_cast<float>(hud._bs())};
    m.mouse_to(at);
    m.frames(1);
    m.button(true, at);
    m.frames(3);
    m.button(false, at);
    m.frames(3);
    const auto by_click = picks_since(g, mid);
    EXPECT_EQ(by_click.first, std::vector<int>{hud._row().front()});
    EXPECT_FALSE(by_click.second) << "a click on the bar never fires";
}

}  // namespace
}  // namespace qel
