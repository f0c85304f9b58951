/*
 * Runs the chat of two lockstepped games in one process and checks what each machine shows, hands
 * to the lobby or reports as a system line. The rig builds both matches, hangs three collecting
 * callbacks on each game's chat and runs frames until both sessions have started. A test then
 * sends on one game, runs a few frames so the line can travel, and reads what was collected. The
 * last two tests do their own setup: one cuts a connection, the other needs no match.
 */
#include <gtest/gtest.h>

#include "app/MatchAssembly.h"
#include "net/LockstepRig.h"

namespace qel {

using nlohmann::json;

namespace {

const json SETTINGS = {{"players", 2}, {"sim_seed", 31}, {"turn_time", 3.0}};

struct Heard {
    std::vector<std::pair<std::string, std::string>> lines;
    std::vector<std::string> system;
    std::vector<std::string> lobby;
};

// Two matches past the start barrier, each machine's chat lines collected.
struct ChatRig {
    test::LockstepRig net{2};
    Heard heard[2];
    explicit ChatRig(const std::function<void(Game&)>& configure = {}) {
        net.make_matches(SETTINGS, [&](Game& g) {
            if (configure) configure(g);
        });
        for (size_t k = 0; k < 2; ++k) {
            // The callbacks keep this address inside the rig, so a ChatRig must not be copied or
            // moved once built.
            Heard* h = &heard[k];
            Game& g = net.game(k);
            g.chat().set_line_view(
                [h](const std::string& who, const std::string& text, Color) { h->lines.emplace_back(who, text); });
            g.chat().set_system_view([h](const std::string& text) { h->system.push_back(text); });
            g.chat().set_lobby_send([h](const std::string& line) { h->lobby.push_back(line); });
        }
        // Gives up after 600 frames without failing, so a test that depends on the start has to
        // assert it itself.
        for (int i = 0;
             i < 600 && !(net.game(0).lockstep_session().started() && net.game(1).lockstep_session().started()); ++i)
            net.frame();
    }
};

}  // namespace

TEST(MatchChat, ALineReachesEveryMachineOnceNamedByTheSendersSeat) {
    ChatRig r;
    ASSERT_TRUE(r.net.game(1).lockstep_session().started());
    const std::string seat1 = r.net.game(0).player_name(1);
    r.net.game(1).chat().send("   good luck  ");
    r.net.frame(5);
    for (size_t k = 0; k < 2; ++k) {
        // Exactly one on both machines: the sender must not see a local echo plus the copy that
        // went over the net.
        ASSERT_EQ(r.heard[k].lines.size(), 1u) << k;
        EXPECT_EQ(r.heard[k].lines[0], std::make_pair(seat1, std::string("good luck"))) << k;
    }
    r.net.game(0).chat().send("you too");
    r.net.frame(5);
    EXPECT_EQ(r.heard[1].lines.back(), std::make_pair(r.net.game(1).player_name(0), std::string("you too")));
}

TEST(MatchChat, WhatIsTypedIsCleanedAndRoutedBeforeItGoesOut) {
    struct Case {
        std::string typed;
        bool logged_in;
        std::vector<std::string> to_lobby;
        std::vector<std::string> shown;
    };
    // Of these 250 characters the first 200 come through and the last 50 are cut.
    const std::string long_line(250, 'a');
    const std::vector<Case> cases = {
        {"   ", true, {}, {}},
        {"/w Bo hi", true, {"/w Bo hi"}, {}},
        // Not logged in: a slash is only text for the match.
        {"/w Bo hi", false, {}, {"/w Bo hi"}},
        {"a\tb", false, {}, {"a b"}},
        {long_line, false, {}, {std::string(200, 'a')}},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, so lines from an earlier one cannot count here.
        ChatRig r([&](Game& g) { g.chat().set_lobby_login([&c] { return c.logged_in; }); });
        r.net.game(0).chat().send(c.typed);
        r.net.frame(5);
        EXPECT_EQ(r.heard[0].lobby, c.to_lobby) << c.typed;
        // A line routed to the lobby must show on neither machine, so both are compared with the
        // same list.
        for (size_t k = 0; k < 2; ++k) {
            std::vector<std::string> texts;
            for (const auto& [who, text] : r.heard[k].lines) texts.push_back(text);
            EXPECT_EQ(texts, c.shown) << c.typed << " on " << k;
        }
    }
}

TEST(MatchChat, ALineFromAPeerThatPlaysNoSeatAndIsUnknownIsSomeones) {
    ChatRig r;
    // Handed straight to game 0, past the network. The rig has only peers 1 and 2, so 9 matches no
    // seat.
    r.net.game(0).chat().receive(9, "hello");
    ASSERT_EQ(r.heard[0].lines.size(), 1u);
    EXPECT_EQ(r.heard[0].lines[0].first, "Someone");
}

TEST(MatchChat, TheHostSaysWhenAnAccountsPeerLosesItsConnection) {
    test::LockstepRig net(2);
    net.links[0]->accounts = {{"2", {{"user", "Bo"}, {"role", "player"}}}};
    net.make_matches(SETTINGS);
    std::vector<std::string> system;
    net.game(0).chat().set_system_view([&](const std::string& t) { system.push_back(t); });
    for (int i = 0; i < 600 && !net.game(0).lockstep_session().started(); ++i) net.frame();
    net.frame(100);
    net.hub->cut(2);
    // One frame after the cut is enough. The view was attached before the start, so a count of one
    // also means that the start and the 100 quiet frames wrote no system line.
    net.frame(1);
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0], net.game(0).player_name(1) + " lost their connection. They may rejoin.");
}

TEST(MatchChat, TheSandboxOfflineSendsEveryLineToTheLobby) {
    Game g{MatchRules{}};
    // No match is played, on purpose: the chat's routing of a bare controller.
    MatchAssembly::bind_controller_only(g);
    change_setup(g, [&](MatchSetup& s) { s.settings = {{"sandbox", true}}; });
    std::vector<std::string> lobby;
    int shown = 0;
    g.chat().set_lobby_send([&](const std::string& l) { lobby.push_back(l); });
    g.chat().set_line_view([&](const std::string&, const std::string&, Color) { ++shown; });
    // No login callback is set here, yet the line goes to the lobby; in a match without a login it
    // would be shown as match text.
    g.chat().send("hello lobby");
    EXPECT_EQ(lobby, std::vector<std::string>{"hello lobby"});
    EXPECT_EQ(shown, 0);
}

}  // namespace qel
