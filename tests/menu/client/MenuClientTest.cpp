// The menu's own screens played through the shipped client, as a player
// would: a key rebound in Settings › Controls is saved and walks the
// wendrel in the next match, the achievements browser, the profile's
// progression page and the practice page open from the hub, and Escape
// closes each of them as their Close or Back does.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/input/Key.h"
#include "platform/io/ConfigFile.h"
#include "platform/script/screen/ScriptedClient.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

class MenuClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: window tests skip";
    }
    static fs::path folder() {
        return fs::path("menu-client") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
};

// The x (in 1/16 px) of the seat whose turn it is, on each line of a tick
// trace ("tick phP curC turnT | x,y,hp x,y,hp ... | shots"), with that seat.
struct TracePoint {
    int seat = -1;
    long x = 0;
};

std::vector<TracePoint> current_seat_x(const fs::path& trace) {
    std::vector<TracePoint> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const size_t cur = line.find(" cur");
        const size_t bar = line.find(" | ");
        if (cur == std::string::npos || bar == std::string::npos) continue;
        TracePoint p;
        p.seat = std::atoi(line.c_str() + cur + 4);
        std::istringstream units(line.substr(bar + 3));
        std::string unit;
        for (int i = 0; units >> unit && unit != "|"; ++i)
            if (i == p.seat) p.x = std::atol(unit.c_str());
        if (p.seat >= 0) out.push_back(p);
    }
    return out;
}

TEST_F(MenuClientTest, AKeyReboundInSettingsIsSavedAndWalksInTheNextMatch) {
    test::ScriptedClient client(folder());
    const fs::path trace = client.dir / "trace.txt";
    const test::ClientRun r = client.run(R"([
        {"wait_for": "Play offline", "frames": 1800},
        {"click": "Play offline"},
        {"wait_for": "TabSettings"},
        {"click": "TabSettings"},
        {"wait_for": "move_left 0"},
        {"click": "move_left 0"},
        {"wait_for": "Press a key or mouse button..."},
        {"press": "J"},
        {"wait": 2},
        {"screenshot": "rebound.png"},
        {"click": "TabHome"},
        {"click": "Local match"},
        {"wait_for": "SpellbookPanel_0", "frames": 1800},
        {"wait": 240},
        {"hold": "J"},
        {"wait": 90},
        {"release": "J"},
        {"wait": 5},
        {"quit": true}
    ])",
                                         {"--menu", "--hidden"}, {{"QEL_TICK_TRACE", trace.string()}});
    ASSERT_EQ(r.code, 0) << r.output;

    ConfigFile cfg;
    ASSERT_TRUE(cfg.load(client.dir / "user" / "settings.cfg"));
    EXPECT_EQ(cfg.get_json("keys", "move_left"), nlohmann::json::array({Key::J}));

    // The seat whose turn it was while J was held walked left over its turn.
    const std::vector<TracePoint> xs = current_seat_x(trace);
    ASSERT_FALSE(xs.empty()) << "no tick trace";
    const int seat = xs.back().seat;
    long first = xs.back().x;
    for (auto p = xs.rbegin(); p != xs.rend() && p->seat == seat; ++p) first = p->x;
    EXPECT_LT(xs.back().x, first - 16 * 2) << "the wendrel did not walk left with the new key";
}

TEST_F(MenuClientTest, AchievementsTheProgressionPageAndThePracticePageOpenFromTheHub) {
    test::ScriptedClient client(folder());
    const test::ClientRun r = client.run(R"([
        {"wait_for": "Play offline", "frames": 1800},
        {"click": "Play offline"},
        {"wait_for": "Achievements"},
        {"click": "Achievements"},
        {"wait_for": "AchievementsView"},
        {"wait": 20},
        {"screenshot": "achievements.png"},
        {"click": "Close"},
        {"wait_for": "Local match"},
        {"click": "OwnProfile"},
        {"wait_for": "Progression"},
        {"click": "Progression"},
        {"wait_for": "XpBar"},
        {"wait_for": "Prestige 1"},
        {"wait_for": "0 / 50 xp"},
        {"screenshot": "progression.png"},
        {"click": "View all  \u203a"},
        {"wait_for": "AchievementsView"},
        {"click": "Close"},
        {"wait_for": "Close"},
        {"click": "Close"},
        {"wait_for": "Practice"},
        {"click": "Practice"},
        {"wait_for": "Start practice"},
        {"screenshot": "practice.png"},
        {"click": "Start practice"},
        {"wait_for": "SpellbookPanel_0", "frames": 1800},
        {"quit": true}
    ])");
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* shot : {"achievements.png", "progression.png", "practice.png"})
        EXPECT_FALSE(ImageIO::load((client.dir / shot).string()).empty()) << shot;
}

// Escape closes what lies on top, one thing a press: the browser opened
// alone, the browser over the profile card and then the card, the practice
// page back to its tab. A widget of what lies below taking the pointer
// (a hover fails on a covered one) shows the overlay gone.
TEST_F(MenuClientTest, EscapeClosesTheAchievementsTheProfileCardAndThePracticePage) {
    test::ScriptedClient client(folder());
    const test::ClientRun r = client.run(R"([
        {"wait_for": "Play offline", "frames": 1800},
        {"click": "Play offline"},
        {"wait_for": "Achievements"},
        {"press": "Escape"},
        {"wait": 2},
        {"hover": "Local match"},
        {"click": "Achievements"},
        {"wait_for": "AchievementsView"},
        {"press": "Escape"},
        {"wait": 2},
        {"hover": "Local match"},
        {"click": "OwnProfile"},
        {"wait_for": "Progression"},
        {"click": "View all  \u203a"},
        {"wait_for": "AchievementsView"},
        {"press": "Escape"},
        {"wait": 2},
        {"hover": "Progression"},
        {"press": "Escape"},
        {"wait": 2},
        {"hover": "Local match"},
        {"click": "Practice"},
        {"wait_for": "Start practice"},
        {"press": "Escape"},
        {"wait_for": "Local match", "frames": 4},
        {"hover": "Local match"},
        {"screenshot": "home.png"},
        {"quit": true}
    ])");
    ASSERT_EQ(r.code, 0) << r.output;
}

}  // namespace
}  // namespace qel
