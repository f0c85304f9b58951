// The match stages in a real window: get-ready with two and six seats,
// results with a winner and a draw, the breakdown, the chat closed and
// open, the minimap and the receiving cover at 42 %. Pixels are checked at
// chosen points (the oval's centre by its rule, RING_DARK on the ring, a
// plaque's outline); the pictures are kept as test-output/stages/*.png.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MatchScreen.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputMap.h"
#include "platform/input/InputRouter.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "presentation/GameChat.h"
#include "presentation/MatchStage.h"
#include "presentation/Minimap.h"
#include "presentation/ReceivingScreen.h"
#include "presentation/StageLayout.h"
#include "presentation/StagePictures.h"

namespace qel {
namespace {

struct StageWindow {
    SceneTree tree;
    GlFrameLoop loop{tree};
    MatchScreen* screen = nullptr;

    bool open(int players) {
        WindowSettings s;
        s.width = 1280;
        s.height = 720;
        s.hidden = true;
        s.vsync = false;
        if (!loop.open(s)) return false;
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        auto* router = tree.root()->make_child<InputRouter>();
        screen = tree.root()->add(std::make_unique<MatchScreen>(nlohmann::json{{"players", players}, {"seed", 7}}, -1));
        screen->stages().intro_on = true;
        screen->stages().env = [](const char*) { return std::string(); };
        screen->set_router(router);
        screen->fit({1280, 720});
        router->add_pre_widget_hook([this](InputEvent& e) { screen->handle(e); }, screen);
        loop.set_router(router);
        return true;
    }
    bool until(const std::function<bool()>& done, int limit) { return test::frames_until(loop, done, limit); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.frame(1.0 / 60);
    }
    Image shot(const std::string& name) { return test::keep_next_frame(loop, "stages", name); }
};

float channel(uint8_t v) { return v / 255.0f; }

// The oval's centre over an unknown, dimmed match: out = 0.75 oval + 0.25 x (0.8 x background).
void check_oval_centre(const Image& img, Color oval) {
    const Color want = StagePictures::oval_pixel(oval, 240, 160);
    const Color8 got = img.get_pixel(320 + 80 + 240, 120 + 77 + 160);
    for (const auto& [g, w] : {std::pair{got.r, want.r}, std::pair{got.g, want.g}, std::pair{got.b, want.b}}) {
        EXPECT_GE(channel(g) + 0.02f, 0.75f * w);
        EXPECT_LE(channel(g), 0.75f * w + 0.2f + 0.02f);
    }
}

// `seat` 0 or 4: a plaque no figure stands over.
void check_ring_and_plaque(const Image& img, int seat) {
    // The outer ring's bottom, between the light inner band and the black edge.
    const Color8 ring = img.get_pixel(320 + 320, 120 + 405);
    EXPECT_NEAR(ring.r, 120, 12);
    EXPECT_NEAR(ring.g, 106, 12);
    EXPECT_NEAR(ring.b, 79, 12);
    // The plaque's black outer outline and the white one inside it, mid-height.
    const Vector2 at = StageLayout::seat_point(seat);
    const int x = 320 + static_cast<int>(at.x - 75), y = 120 + static_cast<int>(at.y + 8) + 10;
    const Color8 outer = img.get_pixel(x, y);
    EXPECT_LT(outer.r + outer.g + outer.b, 90);
    const Color8 white = img.get_pixel(x + 1, y);
    EXPECT_GT(white.r + white.g + white.b, 420);
}

class StagesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qel_stages_window_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        UserPaths::set_user_dir(dir);
        UserPaths::set_content_root(QEL_CONTENT_DIR);
    }
    void TearDown() override {
        UserPaths::set_user_dir({});
        std::filesystem::remove_all(dir);
        InputMap::shared().release_all();
    }
    std::filesystem::path dir;
};

TEST_F(StagesWindowTest, TwoSeatsFromGetReadyToResults) {
    StageWindow w;
    if (!w.open(2)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *w.screen->game();
    MatchStages& st = w.screen->stages();
    ASSERT_TRUE(w.until([&] { return st.stage() != nullptr; }, 900));
    w.frames(10);
    const Image ready = w.shot("ready_two.png");
    check_oval_centre(ready, st.stage()->oval_colour());
    check_ring_and_plaque(ready, 0);
    ASSERT_NE(st.minimap(), nullptr);
    EXPECT_TRUE(g.intro_holds());

    // A click finishes the stage; the fade and the entrances end the hold.
    st.stage()->pointer_pressed();
    ASSERT_TRUE(w.until([&] { return !g.intro_holds(); }, 600));

    ASSERT_TRUE(w.until([&] { return st.stage() == nullptr; }, 120)) << "the stage fades and goes";
    auto* chat = w.screen->find_child("HUD")->add(std::make_unique<GameChat>());
    chat->add_line("Ann", "[b]hello[/b] everyone", Color(1, 0, 0));
    chat->add_system("Bo is watching.");
    w.frames(3);
    w.shot("chat_closed.png");
    chat->open();
    w.frames(3);
    w.shot("chat_open.png");
    chat->close();
    chat->queue_free();

    st.show_win_screen(g, 1);
    w.frames(60);
    EXPECT_EQ(st.results()->logs_button(), nullptr) << "no lobby, no log report";
    const Image won = w.shot("results_winner.png");
    check_oval_centre(won, st.results()->oval_colour());
    EXPECT_EQ(st.results()->roll_lines().front().first, "WINNER - " + g.player_name(1));
    st.results()->open_breakdown();
    w.frames(3);
    w.shot("breakdown.png");

    g.spectating().show_receiving(42);
    w.frames(2);
    const Image recv = w.shot("receiving_42.png");
    ASSERT_NE(st.receiving(), nullptr);
    EXPECT_EQ(st.receiving()->text(), "Receiving game: 42%");
    const Color8 corner = recv.get_pixel(5, 5);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0) << "the cover is black";
}

TEST_F(StagesWindowTest, SixSeatsAndADraw) {
    StageWindow w;
    if (!w.open(6)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *w.screen->game();
    MatchStages& st = w.screen->stages();
    ASSERT_TRUE(w.until([&] { return st.stage() != nullptr; }, 900));
    w.frames(10);
    const Image ready = w.shot("ready_six.png");
    EXPECT_EQ(st.stage()->seats().size(), 6u);
    check_ring_and_plaque(ready, 4);
    st.stage()->pointer_pressed();
    ASSERT_TRUE(w.until([&] { return !g.intro_holds(); }, 600));
    // Logged in, the results offer the log report and say it went.
    std::vector<std::string> notes;
    st.lobby_online = [] { return true; };
    st.send_logs = [&notes](const std::string& note) {
        notes.push_back(note);
        return true;
    };
    st.show_win_screen(g, -1);
    w.frames(60);
    ASSERT_NE(st.results()->logs_button(), nullptr);
    EXPECT_TRUE(st.results()->logs_button()->is_visible_in_tree());
    st.results()->press_logs();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("end of game: ", 0), 0u) << notes[0];
    EXPECT_EQ(st.results()->logs_button()->text(), MatchStage::LOGS_SENT);
    const Image draw = w.shot("results_draw.png");
    check_oval_centre(draw, MatchStage::DRAW_OVAL);
    EXPECT_EQ(st.results()->roll_lines().front().first, "DRAW GAME");
}

}  // namespace
}  // namespace qel
