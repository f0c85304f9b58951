// A two-seat match in a real window, played through SDL events: a pick, a
// charged click at the other wendrel, Q to skip. Its pictures are kept as
// test-output/match/window_*.png.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "MatchScreen.h"
#include "progression/Awards.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputRouter.h"
#include "platform/scene/SceneTree.h"
#include "presentation/GameCamera.h"

namespace qel {
namespace {

struct WindowMatch {
    SceneTree tree;
    GlFrameLoop loop{tree};
    MatchScreen* screen = nullptr;
    Uint32 window_id = 0;

    bool open() {
        WindowSettings s;
        s.width = 1280;
        s.height = 720;
        s.hidden = true;
        s.vsync = false;
        if (!loop.open(s)) return false;
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        screen = tree.root()->add(
            std::make_unique<MatchScreen>(nlohmann::json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}, -1));
        screen->fit({1280, 720});
        auto* router = tree.root()->make_child<InputRouter>();
        router->add_pre_widget_hook([this](InputEvent& e) { screen->handle(e); }, screen);
        screen->set_router(router);
        loop.set_router(router);
        window_id = SDL_GetWindowID(loop.window().sdl_window());
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.frame(1.0 / 60);
    }
    bool until(const std::function<bool()>& done, int limit) { return test::frames_until(loop, done, limit); }
    void key(SDL_Scancode code) { test::press_key(loop, window_id, code); }
    void mouse_to(Vector2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_id;
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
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
    Image shot(const std::string& name) { return test::keep_next_frame(loop, "match", name); }
    Vector2 on_screen(const Player& p) const { return screen->camera()->world_to_screen({p.position.x, p.position.y}); }
};

float dist(Color8 a, Color b) {
    return std::abs(a.r / 255.0f - b.r) + std::abs(a.g / 255.0f - b.g) + std::abs(a.b / 255.0f - b.b);
}

TEST(MatchWindow, APickAClickAndASkipPlayTwoTurnsOnScreen) {
    WindowMatch m;
    if (!m.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *m.screen->game();
    ASSERT_TRUE(m.until([&]() { return g.game_started() && g.turn_phase() == TurnPhase::MOVE; }, 600));
    ASSERT_EQ(g.current_player_index(), 0);
    // A match on screen keeps its awards and achievement tally.
    EXPECT_NE(dynamic_cast<Awards*>(g.ports().awards.get()), nullptr);

    // The colours below are read over plain black: the arena's backdrop is hidden for them.
    if (auto* backdrop = dynamic_cast<CanvasLayer*>(g.find_child("BackgroundLayer"))) backdrop->set_visible(false);
    Image first = m.shot("window_start.png");
    ASSERT_FALSE(first.empty());
    // The current wendrel's bubble, beside its figure: half its seat colour
    // over the sky, so the seat's strongest channel leads.
    const Player& me = *g.player(0);
    const Vector2 at = m.screen->camera()->world_to_screen({me.position.x - 13, me.position.y});
    const Color8 bubble = first.get_pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_LT(dist(bubble, me.player_color * Color(0.5f, 0.5f, 0.5f, 1)), 0.3f)
        << int(bubble.r) << " " << int(bubble.g) << " " << int(bubble.b);
    // The phase label: bright text on the dark band at the top.
    int bright = 0;
    for (int y = 32; y < 50; ++y)
        for (int x = 12; x < 300; ++x) {
            const Color8 c = first.get_pixel(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++bright;
        }
    EXPECT_GT(bright, 40) << "the MOVE help line is drawn";

    // The first round keeps to the Zero Shield's short list: both seats skip it.
    m.key(SDL_SCANCODE_Q);
    ASSERT_TRUE(m.until([&]() { return g.current_player_index() == 1 && g.turn_phase() == TurnPhase::MOVE; }, 1200));
    m.key(SDL_SCANCODE_Q);
    ASSERT_TRUE(m.until([&]() { return g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE; }, 1200));
    // A pick, then a held click at the other wendrel.
    m.key(SDL_SCANCODE_1);
    m.frames(2);
    ASSERT_EQ(g.turn_phase(), TurnPhase::AIM) << g.hud().phase_label();
    const Vector2 target = m.on_screen(*g.player(1));
    m.mouse_to(target);
    if (g.click_mode() == Game::ARROW) {
        // The arrow's homing target comes from a click first.
        m.button(true, target);
        m.frames(2);
        m.button(false, target);
        m.frames(2);
        ASSERT_EQ(g.click_mode(), Game::NO_MODE);
    }
    m.button(true, target);
    m.frames(40);
    m.button(false, target);
    ASSERT_TRUE(
        m.until([&]() { return g.turn_phase() == TurnPhase::FIRE || g.turn_phase() == TurnPhase::RESOLVE; }, 60));
    m.shot("window_cast.png");
    ASSERT_TRUE(m.until([&]() { return g.current_player_index() == 1 && g.turn_phase() == TurnPhase::MOVE; }, 2400));

    // Q skips the second seat's turn.
    m.key(SDL_SCANCODE_Q);
    ASSERT_TRUE(m.until([&]() { return g.current_player_index() == 0 && g.turn_phase() == TurnPhase::MOVE; }, 1200));
    m.shot("window_skip.png");
}

}  // namespace
}  // namespace qel
