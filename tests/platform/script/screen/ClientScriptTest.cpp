// The shipped client, started as players start it, driven by `--script`
// files in a real (hidden) window: the main menu to a local match with its
// screenshots, a step on a missing widget, and a script refused before
// anything runs. Each case has its own folder and user data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/script/screen/ScriptedClient.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

class ClientScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: window tests skip";
        client = std::make_unique<test::ScriptedClient>(
            fs::path("client-script") / ::testing::UnitTest::GetInstance()->current_test_info()->name());
        dir = client->dir;
    }

    test::ClientRun run(const std::string& script) { return client->run(script); }

    // Colours in a coarse grid over the picture: a blank or one-colour frame has one or two.
    static size_t colours(const Image& shot) {
        std::set<uint32_t> seen;
        for (int y = 0; y < shot.height(); y += 8)
            for (int x = 0; x < shot.width(); x += 8) {
                const Color8 p = shot.get_pixel(x, y);
                seen.insert((uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b);
            }
        return seen.size();
    }

    std::unique_ptr<test::ScriptedClient> client;
    fs::path dir;
};

TEST_F(ClientScriptTest, TheMenuLeadsToALocalMatchWhoseFramesAreSaved) {
    const test::ClientRun r = run(R"([
        {"wait_for": "Play offline", "frames": 1800},
        {"screenshot": "shots/login.png"},
        {"click": "Play offline"},
        {"wait_for": "Local match"},
        {"click": "Local match"},
        {"wait_for": "SpellbookPanel_0", "frames": 1800},
        {"wait": 240},
        {"screenshot": "shots/match.png"},
        {"quit": true}
    ])");
    ASSERT_EQ(r.code, 0) << r.output;
    const Image login = ImageIO::load((dir / "shots" / "login.png").string());
    const Image match = ImageIO::load((dir / "shots" / "match.png").string());
    ASSERT_FALSE(login.empty());
    ASSERT_FALSE(match.empty());
    EXPECT_EQ(match.width(), 1280);
    EXPECT_EQ(match.height(), 720);
    EXPECT_GT(colours(login), 8u);
    EXPECT_GT(colours(match), 8u);
    EXPECT_FALSE(login == match);
}

TEST_F(ClientScriptTest, AStepOnAMissingWidgetStopsTheClientWithItsName) {
    const test::ClientRun r =
        run(R"([{"wait_for": "Play offline", "frames": 1800}, {"click": "No Such Button"}, {"quit": true}])");
    EXPECT_EQ(r.code, 3) << r.output;
    EXPECT_NE(r.output.find(R"(step 2 (click "No Such Button"): no widget is named or shows "No Such Button")"),
              std::string::npos)
        << r.output;
}

// Refused before anything runs: no window, no log file in the user folder.
TEST_F(ClientScriptTest, AMalformedScriptIsRefusedBeforeTheClientStarts) {
    const test::ClientRun r = run(R"([{"wait": 10}, {"click": "Play offline", "frames": 3}])");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find(R"(step 2: click takes no field "frames")"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "user" / "logs"));
}

}  // namespace
}  // namespace qel
