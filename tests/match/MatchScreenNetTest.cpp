// The match screen's pieces of a networked match drawn in a real window:
// the spectator banner, and the "Connection Lost" dialog that sends the
// player back to the menu after three seconds. Pictures are kept as
// test-output/match/net_*.png.

#include <gtest/gtest.h>

#include <filesystem>

#include "MatchScreen.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/scene/SceneTree.h"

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
        return true;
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

}  // namespace
}  // namespace qel
