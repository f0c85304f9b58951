#pragma once
// People in the menu against a real lobby server: each with a lobby client,
// a menu flow on its own root and the networked matches it opened. Shared by
// the tests of the online games' roads.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu/Hub.h"
#include "menu/MenuFlow.h"
#include "menu/OnlineGames.h"
#include "net/MultiplayerManager.h"
#include "net/RelayPeer.h"
#include "online/OnlineRig.h"
#include "online/Preloader.h"
#include "online/WaitingRoom.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/Node.h"
#include "ui/UiKit.h"

namespace qel::test {

using nlohmann::json;
using namespace std::chrono_literals;

class OnlineGamesTest : public OnlineTest {
protected:
    struct Person {
        std::unique_ptr<LobbyClient> lobby;
        Node root;
        Preloader preloader;
        std::unique_ptr<MenuFlow> flow;
        std::vector<std::shared_ptr<MultiplayerManager>> matches;
    };
    std::filesystem::path user = fresh_dir("online-games-user");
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
        Hub::pending_rejoin = false;
        UserPaths::set_user_dir({});
        UserPaths::set_content_root({});
    }
    // `remember`: the session is kept, so a dropped connection logs in again by itself.
    Person& person(const std::string& name, bool remember = false) {
        auto p = std::make_unique<Person>();
        p->lobby = logged_in(name, remember);
        EXPECT_TRUE(p->lobby);
        p->flow = std::make_unique<MenuFlow>(*p->lobby, p->root, p->preloader);
        Person* me = p.get();
        p->flow->open_online_match = [me](std::shared_ptr<MultiplayerManager> net) { me->matches.push_back(net); };
        p->flow->go_to_hub(true);
        people.push_back(std::move(p));
        return *people.back();
    }
    // What else runs once a frame (the matches a test plays).
    std::function<void()> each_frame;
    // Frames of every person's menu until the condition holds.
    bool run(const std::function<bool()>& done, std::chrono::milliseconds timeout = 8s) {
        return eventually(
            [&] {
                for (auto& p : people) p->flow->frame();
                if (each_frame) each_frame();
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

}  // namespace qel::test
