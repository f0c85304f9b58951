// The match screen's pieces of a networked match drawn in a real window:
// the spectator banner, and the "Connection Lost" dialog that sends the
// player back to the menu after three seconds; and a picture replay played
// in the window with its keys. Pictures are kept as test-output/match/net_*.png.

#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "MatchScreen.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/input/InputRouter.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "world/MapRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/scene/SceneTree.h"
#include "presentation/GameChat.h"

namespace qel {
namespace {

struct Screen {
    SceneTree tree;
    GlFrameLoop loop{tree};
    MatchScreen* screen = nullptr;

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
    Uint32 window_id = 0;
    void key(SDL_Scancode code) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = code;
            e.key.keysym.sym = SDL_GetKeyFromScancode(code);
            e.key.windowID = window_id;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            loop.frame(1.0 / 60);
        }
    }
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) loop.frame(1.0 / 60);
        return done();
    }
    Image shot(const std::string& name) {
        loop.capture_next_frame();
        loop.frame(1.0 / 60);
        const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "match";
        std::filesystem::create_directories(dir);
        ImageIO::save_png((dir / name).string(), loop.captured());
        return loop.captured();
    }
};

int bright_in(const Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color8 c = img.get_pixel(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++n;
        }
    return n;
}

bool near(Color8 p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

TEST(MatchScreenNet, TheSpectatorBannerStandsAcrossTheTop) {
    Screen s;
    if (!s.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *s.screen->game();
    ASSERT_TRUE(s.until([&] { return g.game_started; }, 600));
    const Image before = s.shot("net_no_banner.png");
    g.spectator_banner = "SPECTATING   \u00b7   Esc to leave";
    const Image after = s.shot("net_banner.png");
    // Bright letters in the middle of the band that were not there before.
    EXPECT_GT(bright_in(after, 500, 8, 780, 30), bright_in(before, 500, 8, 780, 30) + 40);
}

TEST(MatchScreenNet, ALostHostShowsTheDialogThenGoesBackToTheMenu) {
    Screen s;
    if (!s.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *s.screen->game();
    std::vector<std::string> back;
    s.screen->on_return = [&](const std::string& tab, const std::string& toast, bool rejoin) {
        back.push_back(tab + "|" + toast + "|" + (rejoin ? "rejoin" : "-"));
    };
    ASSERT_TRUE(s.until([&] { return g.game_started; }, 600));
    g.services->leave_to_menu(g, "Home", MatchScreen::HOST_LOST_TEXT);
    ASSERT_TRUE(s.screen->host_lost_shown());
    s.until([] { return false; }, 2);
    const Image shot = s.shot("net_connection_lost.png");
    // The dialog's gold frame, centred: its left edge at x = 440, the middle row.
    EXPECT_TRUE(near(shot.get_pixel(440, 360), 204, 178, 102))
        << int(shot.get_pixel(440, 360).r) << " " << int(shot.get_pixel(440, 360).g) << " "
        << int(shot.get_pixel(440, 360).b);
    EXPECT_GT(bright_in(shot, 460, 300, 820, 420), 100) << "title and text";
    EXPECT_TRUE(back.empty()) << "the dialog stays up first";
    // About three seconds of frames later the match hands back once.
    ASSERT_TRUE(s.until([&] { return !back.empty(); }, 60 * 4));
    EXPECT_EQ(back, std::vector<std::string>{"Home||-"});
    EXPECT_FALSE(s.screen->host_lost_shown());
    s.until([] { return false; }, 30);
    EXPECT_EQ(back.size(), 1u);
}

TEST(MatchScreenNet, APictureReplayPlaysInTheWindowWithItsKeys) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("qel_window_replay_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    std::shared_ptr<ReplayRecorder> rec;
    {
        test::MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 21}, {"turn_time", 3.0}}, test::script_arena(),
                           [&](Game& g) {
                               g.make_recorder = [&](Game&) {
                                   rec = std::make_shared<ReplayRecorder>();
                                   rec->folder = dir;
                                   return rec;
                               };
                           });
        test::MatchScript script;
        rig.game->local_sample = [&](Game& g) { return script.next(g, rig.wall); };
        ASSERT_TRUE(rig.start());
        rig.tick(60 * 30);
        ASSERT_TRUE(rec && rec->save());
    }
    MapRegistry& reg = MapRegistry::instance();
    reg.set_meta(MapRegistry::REPLAY_PATH, rec->saved_path.string());
    reg.set_meta(MapRegistry::REPLAY_FORCE_STATE, true);
    Screen s;
    if (!s.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    ASSERT_TRUE(s.until([&] { return s.screen->replay_player() != nullptr; }, 600));
    ReplayPlayer& player = *s.screen->replay_player();
    EXPECT_TRUE(s.screen->game()->replaying);
    s.key(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(player.paused);
    const double at = player.time;
    s.key(SDL_SCANCODE_RIGHT);
    EXPECT_NEAR(player.time, at + ReplayPlayer::SEEK_STEP, 0.05);
    s.key(SDL_SCANCODE_LEFT);
    EXPECT_NEAR(player.time, at, 0.05);
    s.key(SDL_SCANCODE_UP);
    EXPECT_EQ(player.speed, 2.0);
    s.key(SDL_SCANCODE_DOWN);
    s.key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(player.speed, 0.5);
    // The replay's chat is there, read-only.
    ASSERT_NE(s.screen->chat(), nullptr);
    EXPECT_TRUE(s.screen->chat()->read_only);
    s.shot("net_picture_replay.png");
    reg.remove_meta(MapRegistry::REPLAY_PATH);
    reg.remove_meta(MapRegistry::REPLAY_FORCE_STATE);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qel
