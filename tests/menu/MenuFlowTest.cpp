/*
 * Walks the menu from splash to login, hub and match, both with no lobby to reach and against a
 * real one. Screens ask for changes and the flow carries them out in frame(), so tests either call
 * frame() after an action or let run() repeat it until a condition holds. Opened matches are only
 * recorded, and the match's way back is played by setting the hub's statics and calling
 * match_left().
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "menu/Hub.h"
#include "menu/LoginScreen.h"
#include "menu/MenuFixture.h"
#include "menu/MenuFlow.h"
#include "menu/SplashScreen.h"
#include "online/OnlineRig.h"
#include "online/Preloader.h"
#include "platform/scene/Node.h"
#include "ui/UiPictures.h"

namespace qel {

using nlohmann::json;

namespace {

// A new user's way through the menu, against a real lobby when online.
class MenuFlowTest : public test::OnlineTest {
protected:
    std::filesystem::path user = test::fresh_dir("menu-user");
    // Flows are given this root and the preloader but live inside the test bodies, so these
    // members outlast them.
    Node root;
    Preloader preloader;
    std::vector<json> matches;

    void SetUp() override {
        std::filesystem::create_directories(user);
        UserPaths::set_user_dir(user);
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        UiKit::reset_caches();
    }
    void TearDown() override {
        Hub::start_tab = "Home";
        Hub::pending_toast.clear();
        UserPaths::set_user_dir({});
        UserPaths::set_content_root({});
    }
    std::unique_ptr<MenuFlow> flow_of(LobbyClient& lobby) {
        auto f = std::make_unique<MenuFlow>(lobby, root, preloader);
        // Takes the place of a real match: the flow still changes to its match screen, while the
        // settings land in matches to be counted.
        f->open_match = [this](const json& s) { matches.push_back(s); };
        return f;
    }
    // Each try is one menu frame followed by one second on the test clock, so waits measured by
    // that clock pass without real time going by.
    bool run(MenuFlow& f, const std::function<bool()>& done) {
        return test::eventually([&] {
            f.frame();
            clock.step(std::chrono::milliseconds(1000));
            return done();
        });
    }
};

}  // namespace

TEST_F(MenuFlowTest, ANewPlayerOfflineReachesTheHubAndAMatchAndComesBackOnEachTab) {
    LobbyClient lobby;
    LobbyEndpoint nowhere;
    // No lobby is expected to answer here, so the flow has to reach the login screen without one.
    nowhere.url = "ws://127.0.0.1:1/";
    nowhere.fallback_url = "";
    lobby.set_endpoint(nowhere);
    lobby.now = [this] { return clock.t; };
    auto flow = flow_of(lobby);
    flow->start();
    EXPECT_EQ(flow->screen(), MenuFlow::Screen::SPLASH);
    ASSERT_TRUE(run(*flow, [&] { return flow->screen() == MenuFlow::Screen::LOGIN; }));
    flow->login()->play_offline();
    // The login screen only asks for the change; this frame replaces it with the hub.
    flow->frame();
    ASSERT_EQ(flow->screen(), MenuFlow::Screen::HUB);
    EXPECT_EQ(flow->hub()->current_tab(), "Home");
    for (const char* tab : {"Learn", "Home", "Replays", "Ranked", "Custom"}) {
        flow->hub()->start_local_match({{"players", 2}});
        flow->frame();
        ASSERT_EQ(flow->screen(), MenuFlow::Screen::MATCH);
        // The hub is gone while a match is open, which is why the match leaves its tab and toast
        // in statics for the next hub.
        EXPECT_EQ(flow->hub(), nullptr);
        // What the match does on leaving.
        Hub::start_tab = tab;
        Hub::pending_toast = "The match is over.";
        // Builds the hub at once, with no frame() between, so the statics must be set before this
        // call.
        flow->match_left();
        ASSERT_EQ(flow->screen(), MenuFlow::Screen::HUB);
        EXPECT_EQ(flow->hub()->current_tab(), tab);
        EXPECT_EQ(flow->hub()->toast(), "The match is over.");
    }
    EXPECT_EQ(matches.size(), 5u);
}

TEST_F(MenuFlowTest, OnlineARegisteredPlayerIsRememberedAndSkipsTheLoginNextTime) {
    start();
    {
        auto lobby = client("flow");
        auto flow = flow_of(*lobby);
        flow->start();
        ASSERT_TRUE(run(*flow, [&] { return flow->screen() == MenuFlow::Screen::LOGIN; }));
        flow->login()->set_fields("Newbie", "secret1", true);
        flow->login()->submit_register();
        ASSERT_TRUE(run(*flow, [&] { return flow->screen() == MenuFlow::Screen::HUB; }));
        EXPECT_TRUE(lobby->is_logged_in());
        // Only drops the connection. The session stays stored, and the second flow gets to the hub
        // with it.
        lobby->disconnect();
    }
    auto lobby = client("flow");
    auto flow = flow_of(*lobby);
    flow->start();
    ASSERT_TRUE(run(*flow, [&] { return flow->screen() == MenuFlow::Screen::HUB; }));
    EXPECT_EQ(flow->login(), nullptr);
    EXPECT_EQ(lobby->user, "Newbie");
    // Logging out comes back to the login screen and forgets the session.
    flow->hub()->log_out();
    flow->frame();
    EXPECT_EQ(flow->screen(), MenuFlow::Screen::LOGIN);
    EXPECT_FALSE(lobby->remembers_session());
}

TEST_F(MenuFlowTest, AProbeOpensItsMatchBeforeAnythingElse) {
    LobbyClient lobby;
    auto flow = flow_of(lobby);
    // Answering true says the probe has opened its match, so start() goes straight to the match
    // screen and the client makes no attempt to connect.
    flow->probe_start = [] { return true; };
    flow->start();
    EXPECT_EQ(flow->screen(), MenuFlow::Screen::MATCH);
    EXPECT_FALSE(lobby.reconnecting());
}

TEST_F(MenuFlowTest, ScreenChangesAskedInOneFrameRunInOrderAndOpenOneMatch) {
    LobbyClient lobby;
    auto flow = flow_of(lobby);
    // Puts the hub up immediately, without start() and the splash, so hub() can be used on the
    // next line.
    flow->go_to_hub(false);
    // A double click on "Local match".
    flow->hub()->start_local_match({{"players", 2}});
    flow->hub()->start_local_match({{"players", 3}});
    // Both requests are waiting by now. The first opens its match with 2 players; the one with 3
    // finds the hub already left and opens nothing.
    flow->frame();
    ASSERT_EQ(flow->screen(), MenuFlow::Screen::MATCH);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0]["players"], 2);
}

TEST_F(MenuFlowTest, TheSplashShowsTheBackgroundLoadUntilTheLoginScreen) {
    const std::vector<std::string> list = SplashScreen::preload_list();
    EXPECT_NE(std::find(list.begin(), list.end(), "UI/Classic Menu/title_results.png"), list.end());
    LobbyClient lobby;
    LobbyEndpoint nowhere;
    nowhere.url = "ws://127.0.0.1:1/";
    nowhere.fallback_url = "";
    lobby.set_endpoint(nowhere);
    lobby.now = [this] { return clock.t; };
    auto flow = flow_of(lobby);
    // Queued before start(), so the splash has progress to show before the first frame.
    preloader.queue(list);
    flow->start();
    ASSERT_NE(flow->splash(), nullptr);
    EXPECT_FALSE(flow->splash()->progress_text().empty());
    // The picture under the splash's text is packaged under the name the screen reads.
    const Image& picture = UiPictures::image(SplashScreen::PICTURE);
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 360);
    ASSERT_TRUE(run(*flow, [&] { return flow->screen() == MenuFlow::Screen::LOGIN; }));
    EXPECT_EQ(flow->splash(), nullptr);
    EXPECT_TRUE(preloader.done());
    // The first number of progress() counts finished entries: the whole list is through when the
    // login screen appears.
    EXPECT_EQ(preloader.progress().first, list.size());
}

}  // namespace qel
