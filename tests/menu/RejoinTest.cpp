// Rejoining after a drop, against a real lobby server and through the
// menu's own road: a player whose lobby connection breaks in a running match
// is sent back to the menu to rejoin, logs in again by itself, takes up the
// lobby's offer at once and wins its seat back; the host keeps the seat for
// it meanwhile and never forfeits it.

#include "app/NullPorts.h"
#include "menu/OnlineGamesFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "match/Game.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "match/MatchSeams.h"

namespace qel {

using nlohmann::json;
using namespace std::chrono_literals;
using test::OnlineGamesTest;

namespace {

// The client ends of this process's sockets connected to a port.
std::set<int> sockets_to(uint16_t port) {
    std::set<int> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        const int fd = std::stoi(name);
        sockaddr_storage at{};
        socklen_t n = sizeof at;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&at), &n) != 0) continue;
        uint16_t p = 0;
        if (at.ss_family == AF_INET) p = ntohs(reinterpret_cast<const sockaddr_in*>(&at)->sin_port);
        if (at.ss_family == AF_INET6) p = ntohs(reinterpret_cast<const sockaddr_in6*>(&at)->sin6_port);
        if (p == port) out.insert(fd);
    }
    return out;
}

// Where a match sends this machine back to, as the match screen is told.
struct BackToMenu : NullMatchServices {
    std::vector<std::string> toasts;
    void leave_to_menu(Game&, const std::string&, const std::string& toast) override { toasts.push_back(toast); }
};

// A match played on a connection the menu opened, as the window plays it.
struct Played {
    test::MatchScript script;
    std::unique_ptr<test::MatchRig> rig;
    Played(std::shared_ptr<MultiplayerManager> net, const json& settings, const std::function<void(Game&)>& more = {}) {
        rig = std::make_unique<test::MatchRig>(settings, test::script_arena(), [&](Game& g) {
            change_ports(g, [&](MatchPorts& p) { p.connection = net; });
            g.trace().keep_in_memory();
            if (more) more(g);
        });
        test::MatchRig* r = rig.get();
        change_ports(*r->game,
                     [&](MatchPorts& p) { p.local_sample = [this, r](Game& g) { return script.next(g, r->wall); }; });
        r->enter();
    }
    Game& game() { return *rig->game; }
    // One frame; a catching-up watcher plays its history at the fast speed.
    void frame() {
        for (int k = 0; k < (game().spectating().catching_up() ? Game::CATCH_UP_SPEED : 1); ++k) rig->tick();
    }
};

}  // namespace

TEST_F(OnlineGamesTest, ADroppedPlayerRejoinsFromTheMenuAndTakesItsSeatBack) {
    Person& ann = person("Annie");
    const std::set<int> others = sockets_to(lobby.port());
    Person& bob = person("Bobby", true);
    std::set<int> bobs;
    for (int fd : sockets_to(lobby.port()))
        if (!others.count(fd)) bobs.insert(fd);
    ASSERT_FALSE(bobs.empty()) << "Bobby's lobby connection";

    ann.flow->hub()->host_custom({{"title", "Annie's game"}, {"max", 2}});
    ASSERT_TRUE(run([&] { return listed(bob, "Annie's game") > 0 && in_room(ann, 1); }));
    bob.flow->hub()->join_game(listed(bob, "Annie's game"), false);
    ASSERT_TRUE(run([&] { return in_room(ann, 2) && in_room(bob, 2); })) << state(ann) << state(bob);
    room(bob)->set_ready(true);
    ASSERT_TRUE(run([&] { return room(ann)->can_start(); }));
    ASSERT_TRUE(room(ann)->start());
    ASSERT_TRUE(run([&] { return ann.matches.size() == 1 && bob.matches.size() == 1; }));

    const json settings{{"players", 2}, {"sim_seed", 12}, {"turn_time", 3.0}};
    std::vector<std::string> host_lines;
    auto back = std::make_shared<BackToMenu>();
    Played host(ann.matches[0], settings, [&](Game& g) {
        g.chat().set_system_view([&](const std::string& text) { host_lines.push_back(text); });
    });
    auto guest = std::make_unique<Played>(bob.matches[0], settings,
                                          [&](Game& g) { change_ports(g, [&](MatchPorts& p) { p.services = back; }); });
    each_frame = [&] {
        host.frame();
        if (guest) guest->frame();
    };
    ASSERT_TRUE(
        run([&] { return host.game().lockstep_session().started() && host.game().turns().number() >= 2; }, 30s));
    EXPECT_EQ(host.game().seating().account(1), "bobby") << "the lobby vouched for the seat";

    // The network drops under Bobby's lobby connection (and with it the relay).
    for (int fd : bobs) ::shutdown(fd, SHUT_RDWR);
    ASSERT_TRUE(run([&] { return !back->toasts.empty(); }, 10s));
    EXPECT_EQ(back->toasts[0], "Host disconnected. Returning to lobby.");
    // Still playing while the lobby comes back: the window goes to the menu
    // with the toast and the wish to rejoin once offered.
    ASSERT_TRUE(bob.lobby->reconnecting());
    ASSERT_FALSE(guest->game().watching());
    ASSERT_FALSE(guest->game().state().game_over);
    guest.reset();
    bob.flow->online_match_left(false);
    Hub::pending_toast = "Connection lost - reconnecting to your game...";
    Hub::pending_rejoin = true;
    bob.flow->match_left();
    ASSERT_TRUE(run([&] { return host.game().seating().away_since(1).has_value(); }, 10s)) << "the host keeps the seat";
    EXPECT_TRUE(host.game().seating().taken_over(1));

    // Logged in again by itself, offered the game and in at once as a watcher.
    ASSERT_TRUE(run([&] { return bob.matches.size() == 2; }, 20s)) << state(bob);
    EXPECT_TRUE(bob.lobby->is_logged_in());
    EXPECT_FALSE(Hub::pending_rejoin);
    EXPECT_TRUE(bob.matches[1]->spectating());
    EXPECT_TRUE(bob.matches[1]->rejoining);
    EXPECT_TRUE(bob.lobby->rejoin_offer.empty()) << "the offer taken up is spent";
    std::vector<std::string> own_lines;
    Played again(bob.matches[1], json::object(), [&](Game& g) {
        g.chat().set_system_view([&](const std::string& text) { own_lines.push_back(text); });
    });
    each_frame = [&] {
        host.frame();
        again.frame();
    };
    ASSERT_TRUE(run([&] { return again.game().game_started() && !again.game().watching(); }, 60s))
        << "the seat came back";
    EXPECT_EQ(again.game().local_seat(), 1);
    EXPECT_FALSE(host.game().seating().anyone_away());
    EXPECT_FALSE(host.game().seating().anyone_left());
    const std::string seat = host.game().player_name(1);
    EXPECT_NE(std::find(host_lines.begin(), host_lines.end(), seat + " lost their connection. They may rejoin."),
              host_lines.end());
    EXPECT_NE(std::find(own_lines.begin(), own_lines.end(), seat + " is back."), own_lines.end());

    // Both play on in step: the rejoined machine's whole trace is the host's.
    const int turns = host.game().turns().number();
    ASSERT_TRUE(run([&] { return host.game().turns().number() > turns + 2; }, 30s));
    EXPECT_FALSE(host.game().state().game_over) << "no forfeit";
    EXPECT_FALSE(again.game().play_log().desynced());
    const size_t n = std::min(host.game().trace().lines().size(), again.game().trace().lines().size());
    EXPECT_GT(n, 300u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.game().trace().lines()[i], again.game().trace().lines()[i]) << i;

    // Back in the menu after the match, the game is not offered again.
    bob.flow->online_match_left(false);
    bob.flow->match_left();
    ASSERT_NE(bob.flow->hub(), nullptr);
    EXPECT_FALSE(bob.flow->hub()->rejoin_shown());
}

}  // namespace qel
