// Every screen of the menu, opened through the shipped client's script
// driver at 1280 x 720, 1600 x 900, 1920 x 1080 and 2560 x 1440: the login
// screen, each tab of the hub, the practice page, the own profile card with
// its two tabs, the achievements browser, the key binding panel waiting for
// a key, and the hub again after the window changed size; and, logged in to
// a lobby server run beside it, the waiting room of a hosted game with its
// options dialog. At each one the
// driver's layout check fails the run when a visible control reaches past
// the window, two overlap, or a text does not fit. The screens are left as
// pictures under the build's test-output/layout/<size>/ for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/script/screen/LocalLobby.h"
#include "platform/script/screen/ScriptedClient.h"

namespace qel {
namespace {

using nlohmann::json;

struct WindowSize {
    int w, h;
};

constexpr WindowSize SIZES[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
const std::vector<std::string> TABS = {"Home",      "Ranked",  "Custom", "Wendrel",
                                       "Spellbook", "Replays", "Learn",  "Settings"};

class MenuLayoutTest : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        if (!test::shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: window tests skip";
    }

    // A screen reached: a picture of it, then the check.
    static void look(json& steps, const std::string& shot) {
        steps.push_back({{"wait", 4}});
        steps.push_back({{"screenshot", shot + ".png"}});
        steps.push_back({{"check_layout", true}});
    }
};

std::string size_name(const WindowSize& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

TEST_P(MenuLayoutTest, EveryScreenFitsTheWindowWithNothingOverlappingOrCut) {
    const WindowSize size = GetParam();
    // After the screens, the window takes the next size and the hub is looked at again.
    size_t at = 0;
    while (at + 1 < std::size(SIZES) && SIZES[at].w != size.w) ++at;
    const WindowSize after = SIZES[(at + 1) % std::size(SIZES)];
    json s = json::array();
    s.push_back({{"resize", {size.w, size.h}}});
    s.push_back({{"wait_for", "Play offline"}, {"frames", 1800}});
    look(s, "login");
    s.push_back({{"click", "Play offline"}});
    s.push_back({{"wait_for", "Local match"}});
    for (const std::string& tab : TABS) {
        s.push_back({{"wait_for", "Tab" + tab}});
        s.push_back({{"click", "Tab" + tab}});
        look(s, "tab-" + tab);
    }
    // A key waiting to be bound shows the longest text of the panel.
    s.push_back({{"wait_for", "move_left 0"}});
    s.push_back({{"click", "move_left 0"}});
    look(s, "keys-waiting");
    s.push_back({{"press", "Escape"}});
    s.push_back({{"click", "TabHome"}});
    s.push_back({{"wait_for", "Practice"}});
    s.push_back({{"click", "Practice"}});
    s.push_back({{"wait_for", "Start practice"}});
    look(s, "practice");
    s.push_back({{"click", "Back"}});
    s.push_back({{"wait_for", "OwnProfile"}});
    s.push_back({{"click", "OwnProfile"}});
    s.push_back({{"wait_for", "Progression"}});
    look(s, "profile-achievements");
    s.push_back({{"click", "Progression"}});
    s.push_back({{"wait_for", "XpBar"}});
    look(s, "profile-progression");
    s.push_back({{"click", "Close"}});
    s.push_back({{"wait_for", "Achievements"}});
    s.push_back({{"click", "Achievements"}});
    s.push_back({{"wait_for", "AchievementsView"}});
    look(s, "achievements");
    s.push_back({{"click", "Close"}});
    s.push_back({{"resize", {after.w, after.h}}});
    look(s, "hub-resized-to-" + size_name(after));
    s.push_back({{"click", "TabSettings"}});
    look(s, "settings-resized-to-" + size_name(after));

    test::ScriptedClient client(std::filesystem::path("layout") / size_name(size));
    const test::ClientRun r = client.run(s.dump(1));
    ASSERT_EQ(r.code, 0) << r.output;
    const Image login = ImageIO::load((client.dir / "login.png").string());
    EXPECT_EQ(login.width(), size.w);
    EXPECT_EQ(login.height(), size.h);
    const Image resized = ImageIO::load((client.dir / ("hub-resized-to-" + size_name(after) + ".png")).string());
    EXPECT_EQ(resized.width(), after.w);
    EXPECT_EQ(resized.height(), after.h);
}

// An account made on the login screen, a game hosted from the Custom tab:
// its waiting room, the options dialog over it (applied, then left with
// Escape), and the way back to the hub.
TEST_P(MenuLayoutTest, TheWaitingRoomAndItsOptionsFitTheWindow) {
    const WindowSize size = GetParam();
    const std::filesystem::path folder = std::filesystem::path("layout") / ("room-" + size_name(size));
    test::LocalLobby lobby(std::filesystem::path(QEL_TEST_OUTPUT_DIR) / folder / "lobby");
    ASSERT_TRUE(lobby.up());
    // Logged in at the opening size: the lobby gives a connection a short
    // while to log in, and large software-drawn frames are slow.
    json s = json::array();
    s.push_back({{"wait_for", "Create account"}, {"frames", 1800}});
    s.push_back({{"click", "Account name"}});
    s.push_back({{"type", "Host" + std::to_string(size.w)}});
    s.push_back({{"click", "Password"}});
    s.push_back({{"type", "a long enough secret"}});
    s.push_back({{"click", "Create account"}});
    s.push_back({{"wait_for", "TabCustom"}, {"frames", 3600}});
    s.push_back({{"resize", {size.w, size.h}}});
    s.push_back({{"wait_for", "TabCustom"}});
    s.push_back({{"click", "TabCustom"}});
    s.push_back({{"wait_for", "Host a game"}});
    s.push_back({{"click", "Host a game"}});
    s.push_back({{"wait_for", "RoomCard"}, {"frames", 1800}});
    look(s, "waiting-room");
    s.push_back({{"click", "GameOptions"}});
    s.push_back({{"wait_for", "GameOptionsDialog"}});
    look(s, "game-options");
    s.push_back({{"click", "Seats +"}});
    s.push_back({{"click", "Apply"}});
    s.push_back({{"wait", 30}});
    look(s, "waiting-room-applied");
    // Escape cancels the dialog as its "Cancel" does: the room takes clicks again.
    s.push_back({{"click", "GameOptions"}});
    s.push_back({{"wait_for", "GameOptionsDialog"}});
    s.push_back({{"press", "Escape"}});
    s.push_back({{"wait", 2}});
    s.push_back({{"click", "Leave"}});
    s.push_back({{"wait_for", "TabHome"}, {"frames", 600}});

    test::ScriptedClient client(folder / "client", lobby.url());
    const test::ClientRun r = client.run(s.dump(1));
    ASSERT_EQ(r.code, 0) << r.output << "\n--- lobby ---\n" << lobby.output();
    const Image room = ImageIO::load((client.dir / "waiting-room.png").string());
    EXPECT_EQ(room.width(), size.w);
    EXPECT_EQ(room.height(), size.h);
}

INSTANTIATE_TEST_SUITE_P(FourWindowSizes, MenuLayoutTest, ::testing::ValuesIn(SIZES),
                         [](const ::testing::TestParamInfo<WindowSize>& info) { return size_name(info.param); });

}  // namespace
}  // namespace qel
