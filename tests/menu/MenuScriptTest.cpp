// The menu driven by scripts through its real input path (the input router,
// the widgets' bridge, the viewport), as the client's window drives it.

#include <gtest/gtest.h>

#include "menu/Hub.h"
#include "menu/MenuFixture.h"
#include "menu/MenuFlow.h"
#include "online/Preloader.h"
#include "platform/input/InputRouter.h"
#include "platform/scene/SceneTree.h"
#include "platform/script/NoArenaView.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/ViewportScriptHost.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/backend/UiInputBridge.h"
#include "ui/UiThemeBuilder.h"

namespace qel {
namespace {

using nlohmann::json;

// Runs the menu flow inside a full scene tree, so that a script's clicks reach the widgets through
// the router and the viewport instead of by direct calls.
class MenuScriptTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        LobbyEndpoint nowhere;
        nowhere.url = "ws://127.0.0.1:1/";
        nowhere.fallback_url = "";
        // Set before the flow starts, so it never tries any other address.
        lobby.set_endpoint(nowhere);
        vp = UiViewport::install(tree, {1280, 720});
        router = tree.root()->make_child<InputRouter>(map);
        UiInputBridge::connect(*router, *vp);
        auto* menu = tree.root()->make_child<Control>("Menu");
        menu->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        menu->set_theme(UiThemeBuilder::menu_theme());
        flow = std::make_unique<MenuFlow>(lobby, *menu, preloader);
        flow->open_match = [this](const json& settings) { matches.push_back(settings); };
        flow->start();
    }
    void TearDown() override {
        // The flow goes first, while the menu node, the client and the installed pages it works
        // with still exist.
        flow.reset();
        Hub::start_tab = "Home";
        MenuTest::TearDown();
    }

    // Parses the script and plays it to its end or first failure, leaving the reason in failure.
    // Text that doesn't parse counts as FAILED.
    ScriptRunner::State play(const std::string& text, std::string& failure) {
        std::string error;
        auto steps = ScriptParser::parse(text, error);
        // Not an ASSERT, since GoogleTest's fatal checks can't be used in a function that returns
        // a value; the next line leaves instead.
        EXPECT_TRUE(steps) << error;
        if (!steps) return ScriptRunner::State::FAILED;
        ViewportScriptHost host(*vp);
        NoArenaView arena;
        ScriptRunner runner(std::move(*steps), tree, *router, host, arena, dir);
        // Called once per frame of the script. The tree goes first so that widgets handle the
        // input, then the flow carries out the screen change they asked for; returning true lets
        // the script go on.
        const ScriptRunner::State state = runner.run([this] {
            tree.run_frame(1.0 / 60);
            flow->frame();
            return true;
        });
        failure = runner.failure();
        return state;
    }

    // Members are destroyed in reverse order: the flow before the tree it builds in, and the tree,
    // with the router it owns, before this map the router was given.
    InputMap map;
    SceneTree tree;
    UiViewport* vp = nullptr;
    InputRouter* router = nullptr;
    Preloader preloader;
    std::unique_ptr<MenuFlow> flow;
    std::vector<json> matches;
};

TEST_F(MenuScriptTest, ClicksFromTheLoginScreenThroughTheHubToALocalMatch) {
    std::string failure;
    ASSERT_EQ(play(R"([{"wait_for": "Play offline"}, {"click": "Play offline"}, {"wait_for": "Local match"},
                       {"hover": "Quick play"}])",
                   failure),
              ScriptRunner::State::DONE)
        << failure;
    EXPECT_EQ(flow->screen(), MenuFlow::Screen::HUB);
    // Offline, the hub's online play is there but cannot be used.
    EXPECT_EQ(play(R"([{"click": "Quick play"}])", failure), ScriptRunner::State::FAILED);
    // Steps are counted from 1 in the message, and the disabled button is reported instead of
    // being clicked without effect.
    EXPECT_EQ(failure, R"(step 1 (click "Quick play"): the widget "Quick play" is disabled)");
    EXPECT_TRUE(matches.empty());
    // The wait gives the flow frames in which to act on the click before the script ends.
    ASSERT_EQ(play(R"([{"click": "Local match"}, {"wait": 1}])", failure), ScriptRunner::State::DONE) << failure;
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].value("players", 0), 2);
    EXPECT_EQ(flow->screen(), MenuFlow::Screen::MATCH);
}

}  // namespace
}  // namespace qel
