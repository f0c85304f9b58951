#include <gtest/gtest.h>

#include "menu/Hub.h"
#include "menu/MenuFlow.h"
#include "menu/OnlineGames.h"
#include "menu/RoomScreen.h"
#include "net/MultiplayerManager.h"
#include "net/RelayPeer.h"
#include "online/OnlineRig.h"
#include "online/Preloader.h"
#include "online/WaitingRoom.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/Node.h"
#include "platform/ui/LineEdit.h"
#include "ui/UiKit.h"

namespace qel {

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// People in the menu against a real lobby: each with a lobby client, a
// menu flow on its own root and the networked matches it opened.
class OnlineGamesTest : public test::OnlineTest {
protected:
    struct Person {
        std::unique_ptr<LobbyClient> lobby;
        Node root;
        Preloader preloader;
        std::unique_ptr<MenuFlow> flow;
        std::vector<std::shared_ptr<MultiplayerManager>> matches;
    };
    std::filesystem::path user = test::fresh_dir("online-games-user");
    std::vector<std::unique_ptr<Person>> people;

    void SetUp() override {
        std::filesystem::create_directories(user);
        UserPaths::set_user_dir(user);
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        UiKit::reset_caches();
        start();
    }
    void TearDown() override {
        people.clear();
        Hub::start_tab = "Home";
        Hub::pending_toast.clear();
        UserPaths::set_user_dir({});
        UserPaths::set_content_root({});
    }
    Person& person(const std::string& name) {
        auto p = std::make_unique<Person>();
        p->lobby = logged_in(name);
        EXPECT_TRUE(p->lobby);
        p->flow = std::make_unique<MenuFlow>(*p->lobby, p->root, p->preloader);
        Person* me = p.get();
        p->flow->open_online_match = [me](std::shared_ptr<MultiplayerManager> net) { me->matches.push_back(net); };
        p->flow->go_to_hub(true);
        people.push_back(std::move(p));
        return *people.back();
    }
    // Frames of every person's menu until the condition holds.
    bool run(const std::function<bool()>& done, std::chrono::milliseconds timeout = 8s) {
        return test::eventually(
            [&] {
                for (auto& p : people) p->flow->frame();
                clock.step(std::chrono::milliseconds(100));
                return done();
            },
            timeout);
    }
    static int64_t listed(const Person& p, const std::string& title) {
        for (const json& g : p.lobby->games)
            if (g.value("title", "") == title) return g.value("id", int64_t(0));
        return 0;
    }
    static WaitingRoom* room(Person& p) { return p.flow->online().room(); }
    static bool in_room(Person& p, size_t seated) {
        return p.flow->screen() == MenuFlow::Screen::ROOM && room(p) &&
               p.flow->online().net()->connected_players.size() == seated;
    }
    static std::string state(Person& p) {
        auto net = p.flow->online().net();
        return p.lobby->user + ": screen " + std::to_string(int(p.flow->screen())) + " room " +
               std::to_string(room(p) != nullptr) + " seated " +
               (net ? std::to_string(net->connected_players.size()) : std::string("-")) + " open " +
               (net ? std::to_string(net->open()) : std::string("-")) + " room " +
               (net && dynamic_cast<RelayPeer*>(net->peer())
                    ? std::to_string(dynamic_cast<RelayPeer*>(net->peer())->room)
                    : std::string("direct")) +
               " ranked " + p.lobby->ranked_match.dump() + "; ";
    }
};

}  // namespace

TEST_F(OnlineGamesTest, AHostedGameIsJoinedFromTheListAndBothMachinesOpenTheMatch) {
    Person& ann = person("Annie");
    Person& bob = person("Bobby");
    ann.flow->hub()->host_custom({{"title", "Annie's game"}, {"max", 2}});
    ASSERT_TRUE(run([&] { return listed(bob, "Annie's game") > 0 && in_room(ann, 1); }));
    EXPECT_TRUE(ann.flow->online().hosting());
    bob.flow->hub()->open_tab("Custom");
    bob.flow->hub()->join_game(listed(bob, "Annie's game"), false);
    ASSERT_TRUE(run([&] { return in_room(ann, 2) && in_room(bob, 2); })) << state(ann) << state(bob);
    EXPECT_EQ(ann.flow->online().net()->connected_players[2]["name"], "Bobby");
    room(bob)->set_ready(true);
    ASSERT_TRUE(run([&] { return room(ann)->can_start(); }));
    ASSERT_TRUE(room(ann)->start());
    ASSERT_TRUE(run([&] { return ann.matches.size() == 1 && bob.matches.size() == 1; }));
    EXPECT_EQ(ann.flow->screen(), MenuFlow::Screen::MATCH);
    EXPECT_EQ(bob.flow->screen(), MenuFlow::Screen::MATCH);
    EXPECT_TRUE(ann.matches[0]->is_server());
    EXPECT_FALSE(bob.matches[0]->is_server());
    // Leaving: the joiner lands on Custom; the host's listing closes.
    EXPECT_EQ(bob.flow->online_match_left(false), "Custom");
    bob.flow->match_left();
    EXPECT_EQ(bob.flow->hub()->current_tab(), "Custom");
    ann.flow->online_match_left(false);
    ann.flow->match_left();
    EXPECT_TRUE(run([&] { return listed(bob, "Annie's game") == 0; }));
    EXPECT_FALSE(ann.flow->online().active());
}

TEST_F(OnlineGamesTest, APrivateGameTakesItsPasswordOrTheHostsYes) {
    Person& ann = person("Annie");
    Person& bob = person("Bobby");
    ann.flow->hub()->host_custom({{"title", "Secret"}, {"max", 2}, {"private", true}, {"password", "pw1"}});
    ASSERT_TRUE(run([&] { return listed(bob, "Secret") > 0; }));
    const int64_t id = listed(bob, "Secret");
    bob.flow->hub()->open_tab("Custom");
    LineEdit* field = bob.flow->hub()->password_field(id);
    ASSERT_NE(field, nullptr) << "a private game's row has its password field";
    bob.flow->hub()->join_private(id, "nope", false);
    ASSERT_TRUE(run([&] { return bob.flow->hub() && bob.flow->hub()->toast() == "Wrong password."; }));
    EXPECT_FALSE(bob.flow->online().active());
    EXPECT_EQ(bob.flow->hub()->current_tab(), "Custom");
    // Asking: the host's room shows the request and lets Bobby in.
    bob.flow->hub()->ask_join(id);
    ASSERT_TRUE(run([&] { return ann.flow->room_screen() && ann.flow->room_screen()->join_request_shown(); }));
    EXPECT_EQ(ann.flow->room_screen()->join_prompt(), "Bobby asks to join.");
    ann.flow->room_screen()->answer_join(true);
    ASSERT_TRUE(run([&] { return in_room(ann, 2) && in_room(bob, 2); })) << state(ann) << state(bob);
    EXPECT_FALSE(ann.flow->room_screen()->join_request_shown());
}

TEST_F(OnlineGamesTest, TheHostsGameOptionsReachTheRoomButNotThePassword) {
    Person& ann = person("Annie");
    Person& bob = person("Bobby");
    ann.flow->hub()->host_custom({{"title", "Annie's game"}, {"max", 2}});
    ASSERT_TRUE(run([&] { return listed(bob, "Annie's game") > 0 && ann.flow->room_screen(); }));
    bob.flow->hub()->join_game(listed(bob, "Annie's game"), false);
    ASSERT_TRUE(run([&] { return in_room(ann, 2) && in_room(bob, 2) && bob.flow->room_screen(); }));
    RoomScreen* screen = ann.flow->room_screen();
    bob.flow->room_screen()->open_options();
    EXPECT_FALSE(bob.flow->room_screen()->options_open()) << "only the host has the dialog";
    screen->open_options();
    ASSERT_TRUE(screen->options_open());
    screen->set_seats(9);
    screen->set_turn_time(45);
    screen->set_round_limit(0);
    screen->set_teams(true);
    EXPECT_EQ(screen->options_record()["players"], 6);
    screen->apply_options();
    EXPECT_FALSE(screen->options_open());
    ASSERT_TRUE(run([&] { return room(bob)->settings().value("turn_time", 0) == 45; }));
    EXPECT_EQ(room(bob)->settings()["round_limit"], 0);
    EXPECT_EQ(room(bob)->settings()["teams"], true);
    EXPECT_FALSE(room(bob)->settings().contains("password"));
    // The room's Leave goes back to the Custom tab and ends the connection.
    bob.flow->room_screen()->leave();
    ASSERT_TRUE(run([&] { return bob.flow->screen() == MenuFlow::Screen::HUB; }));
    EXPECT_EQ(bob.flow->hub()->current_tab(), "Custom");
    EXPECT_FALSE(bob.flow->online().active());
    EXPECT_TRUE(run([&] { return ann.flow->online().net()->connected_players.size() == 1; }));
}

TEST_F(OnlineGamesTest, WatchingARunningGameOpensTheMatchWithoutARoom) {
    Person& ann = person("Annie");
    Person& bob = person("Bobby");
    Person& cy = person("Cyril");
    ann.flow->hub()->host_custom({{"title", "Annie's game"}, {"max", 2}});
    ASSERT_TRUE(run([&] { return listed(bob, "Annie's game") > 0 && ann.flow->room_screen(); }));
    bob.flow->hub()->join_game(listed(bob, "Annie's game"), false);
    ASSERT_TRUE(run([&] { return in_room(ann, 2) && in_room(bob, 2); }));
    room(bob)->set_ready(true);
    ASSERT_TRUE(run([&] { return room(ann)->can_start(); }));
    ASSERT_TRUE(room(ann)->start());
    ASSERT_TRUE(run([&] {
        for (const json& g : cy.lobby->games)
            if (g.value("title", "") == "Annie's game" && g.value("status", "") == "playing") return true;
        return false;
    }));
    cy.flow->hub()->open_tab("Custom");
    cy.flow->hub()->join_game(listed(cy, "Annie's game"), true);
    ASSERT_TRUE(run([&] { return cy.matches.size() == 1; }));
    EXPECT_TRUE(cy.matches[0]->spectating());
    EXPECT_EQ(cy.flow->room_screen(), nullptr);
    EXPECT_EQ(cy.flow->online_match_left(true), "Home");
}

TEST_F(OnlineGamesTest, ARankedMatchFoundIsHostedByOneAndJoinedByTheOther) {
    Person& ann = person("Annie");
    Person& bob = person("Bobby");
    ann.flow->hub()->queue_ranked(60, "");
    bob.flow->hub()->queue_ranked(60, "");
    ASSERT_TRUE(run([&] { return ann.lobby->is_ranked() && bob.lobby->is_ranked(); }, 15s));
    Person& host = ann.lobby->ranked_match.value("role", "") == "host" ? ann : bob;
    Person& guest = &host == &ann ? bob : ann;
    ASSERT_TRUE(run([&] { return in_room(host, 2) && in_room(guest, 2); }, 15s)) << state(host) << state(guest);
    EXPECT_TRUE(host.flow->online().net()->is_server());
    EXPECT_EQ(host.flow->online().net()->settings["rated"], true);
    EXPECT_EQ(guest.flow->online_match_left(false), "Ranked");
}

TEST_F(OnlineGamesTest, AGameThatIsGoneReturnsToTheListWithTheLobbysWords) {
    Person& bob = person("Bobby");
    bob.flow->hub()->open_tab("Custom");
    bob.flow->hub()->join_game(424242, false);
    ASSERT_TRUE(run([&] { return bob.flow->hub() && !bob.flow->hub()->toast().empty(); }));
    EXPECT_EQ(bob.flow->hub()->toast(), "That game is no longer there.");
    EXPECT_FALSE(bob.flow->online().active());
}

}  // namespace qel
