// The match screen's pieces of a networked match drawn in a real window:
// the spectator banner, and the "Connection Lost" dialog that sends the
// player back to the menu after three seconds; and a picture replay played
// in the window with its keys. Pictures are kept as test-output/match/net_*.png.

#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "MatchScreen.h"
#include "app/NullPorts.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchRig.h"
#include "match/RecordedScriptMatch.h"
#include "match/MatchScript.h"
#include "net/MultiplayerManager.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/net/LoopbackPeer.h"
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

    bool open(std::shared_ptr<GameConnection> connection = nullptr,
              nlohmann::json settings = {{"players", 2}, {"seed", 7}, {"turn_time", 0}}) {
        WindowSettings s;
        s.width = 1280;
        s.height = 720;
        s.hidden = true;
        s.vsync = false;
        if (!loop.open(s)) return false;
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        screen = tree.root()->add(std::make_unique<MatchScreen>(std::move(settings), -1, std::move(connection)));
        screen->fit({1280, 720});
        auto* router = tree.root()->make_child<InputRouter>();
        router->add_pre_widget_hook([this](InputEvent& e) { screen->handle(e); }, screen);
        screen->set_router(router);
        loop.set_router(router);
        window_id = SDL_GetWindowID(loop.window().sdl_window());
        return true;
    }
    Uint32 window_id = 0;
    void key(SDL_Scancode code) { test::press_key(loop, window_id, code); }
    bool until(const std::function<bool()>& done, int limit) { return test::frames_until(loop, done, limit); }
    Image shot(const std::string& name) { return test::keep_next_frame(loop, "match", name); }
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
    ASSERT_TRUE(s.until([&] { return g.game_started(); }, 600));
    const Image before = s.shot("net_no_banner.png");
    g.spectating().show_banner();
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
    ASSERT_TRUE(s.until([&] { return g.game_started(); }, 600));
    g.ports().services->leave_to_menu(g, "Home", MatchScreen::HOST_LOST_TEXT);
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

// A host that never sends its terrain picture to a joiner that needs it.
class SilentHost : public NullConnection {
public:
    bool open() const override { return true; }
    bool is_server() const override { return false; }
    int64_t my_peer() const override { return 2; }
    bool force_land_png() const override { return true; }
};

TEST(MatchScreenNet, AJoinerWithoutTheHostsPictureGoesBackToTheMenuWithTheReason) {
    Screen s;
    if (!s.open(std::make_shared<SilentHost>())) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *s.screen->game();
    double wall = 0.0;
    change_ports(g, [&](MatchPorts& p) { p.wall_seconds = [&wall] { return wall; }; });
    std::vector<std::string> back;
    s.screen->on_return = [&](const std::string& tab, const std::string& toast, bool rejoin) {
        back.push_back(tab + "|" + toast + "|" + (rejoin ? "rejoin" : "-"));
    };
    ASSERT_TRUE(s.until(
        [&] {
            wall += 1.0;
            return !back.empty();
        },
        60 * 60));
    EXPECT_EQ(back, std::vector<std::string>{"Home|Timed out waiting for terrain PNG from host!|-"});
    EXPECT_FALSE(g.game_started());
    EXPECT_TRUE(g.left_match());
}

// Thirty seconds of a scripted match, saved as a replay file in `dir`; its path ("" when it failed).
std::string record_replay(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    test::RecordedScriptMatch m(dir, 21);
    if (!m.rig.start()) return "";
    m.rig.tick(60 * 30);
    return m.save().string();
}

TEST(MatchScreenNet, APictureReplayPlaysInTheWindowWithItsKeys) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("qel_window_replay_" + std::to_string(::getpid()));
    const std::string path = record_replay(dir);
    ASSERT_FALSE(path.empty());
    MapRegistry& reg = MapRegistry::instance();
    reg.set_meta(MapRegistry::REPLAY_PATH, path);
    reg.set_meta(MapRegistry::REPLAY_FORCE_STATE, true);
    Screen s;
    if (!s.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    ASSERT_TRUE(s.until([&] { return s.screen->replay_player() != nullptr; }, 600));
    ReplayPlayer& player = *s.screen->replay_player();
    EXPECT_TRUE(s.screen->game()->replaying());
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

// Seeking back in a window replay loads the match screen anew from the
// tick asked for; the owner of the screen opens the fresh one.
TEST(MatchScreenNet, SeekingBackInAWindowReplayLoadsTheScreenAnew) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("qel_window_seek_" + std::to_string(::getpid()));
    const std::string path = record_replay(dir);
    ASSERT_FALSE(path.empty());
    MapRegistry& reg = MapRegistry::instance();
    reg.set_meta(MapRegistry::REPLAY_PATH, path);
    Screen s;
    if (!s.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    int reloads = 0;
    s.screen->on_reload = [&reloads] { ++reloads; };
    Game& g = *s.screen->game();
    ASSERT_TRUE(
        s.until([&] { return g.game_started() && g.log_replay().active() && g.state().sim_frame > 120; }, 1200));
    // Only the seek counts here (a difference from the recording falls back the same way).
    reloads = 0;
    g.log_replay().seek(30);
    s.until([] { return false; }, 2);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(reg.get_meta(MapRegistry::REPLAY_SEEK_FRAME, nlohmann::json()), 30);
    reg.remove_meta(MapRegistry::REPLAY_PATH);
    reg.remove_meta(MapRegistry::REPLAY_SEEK_FRAME);
    fs::remove_all(dir);
}

TEST(MatchScreenNet, AnOnlineMatchHasItsChatBetweenTheWindowAndAPeer) {
    auto hub = LoopbackHub::create();
    auto host = std::make_shared<MultiplayerManager>();
    auto guest = std::make_shared<MultiplayerManager>();
    host->local_player_name = "Ann";
    guest->local_player_name = "Bob";
    host->start(hub->make_peer());
    guest->start(hub->make_peer());
    for (int i = 0; i < 20; ++i) {
        host->poll();
        guest->poll();
    }
    ASSERT_EQ(host->connected_players.size(), 2u);
    const nlohmann::json settings = {{"players", 2}, {"sim_seed", 5}, {"turn_time", 0}};
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    test::MatchRig peer(settings, test::script_arena(),
                        [&](Game& g) { change_ports(g, [&](MatchPorts& p) { p.connection = guest; }); });
    std::vector<std::string> heard;
    peer.game->chat().set_line_view(
        [&](const std::string& who, const std::string& text, Color) { heard.push_back(who + ": " + text); });
    peer.enter();
    host->sync_settings(settings, nlohmann::json::object());
    Screen s;
    if (!s.open(host, settings)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *s.screen->game();
    auto both = [&](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            s.loop.frame(1.0 / 60);
            peer.tick();
        }
        return done();
    };
    ASSERT_TRUE(
        both([&] { return g.game_started() && peer.game->game_started() && g.lockstep_session().started(); }, 60 * 30))
        << g.hud().phase_label() << " / " << peer.game->hud().phase_label();
    ASSERT_TRUE(both([&] { return s.screen->chat() != nullptr; }, 10));
    GameChat& chat = *s.screen->chat();
    EXPECT_FALSE(chat.read_only);
    // A line from the peer shows in the window under the peer's seat name.
    peer.game->chat().send("hello there");
    ASSERT_TRUE(both([&] { return !chat.lines().empty(); }, 60));
    EXPECT_NE(chat.lines().back().text.find("hello there"), std::string::npos);
    // The chat key opens the entry and holds the match's keys; Esc closes it.
    s.key(SDL_SCANCODE_T);
    ASSERT_TRUE(chat.is_open());
    EXPECT_TRUE(s.screen->local_input().keys_blocked);
    const Image open = s.shot("net_chat_open.png");
    // The line stands in the bottom-left panel, its sender in the sender's seat colour.
    const Color seat = peer.game->player(1)->player_color;
    int coloured = 0;
    const Vector2 panel = chat.panel_position(0.0f);
    // The panel ends at `panel.y`: the line's row above the entry.
    for (int y = std::max(0, int(panel.y) - 75); y < int(panel.y) - 40; ++y)
        for (int x = int(panel.x); x < int(panel.x) + 60; ++x) {
            const Color8 c = open.get_pixel(x, y);
            if (std::abs(c.r - int(seat.r * 255)) < 40 && std::abs(c.g - int(seat.g * 255)) < 40 &&
                std::abs(c.b - int(seat.b * 255)) < 40)
                ++coloured;
        }
    EXPECT_GT(coloured, 20) << "the sender's name in its colour";
    s.key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(chat.is_open());
    EXPECT_FALSE(s.screen->menu_open()) << "Esc closed the chat, not opened the pause menu";
    // What this window sends reaches the peer once, named by this machine's seat.
    s.key(SDL_SCANCODE_T);
    chat.submit("gl hf");
    EXPECT_FALSE(chat.is_open());
    ASSERT_TRUE(both([&] { return heard.size() >= 2; }, 60));
    both([] { return false; }, 10);
    EXPECT_EQ(heard, (std::vector<std::string>{peer.game->player_name(1) + ": hello there",
                                               peer.game->player_name(0) + ": gl hf"}));
}

}  // namespace
}  // namespace qel
