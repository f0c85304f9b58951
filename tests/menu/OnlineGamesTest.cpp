/*
 * Plays the online menu as up to three people, each with a menu flow and a lobby client, from a
 * game's listing to the open match and back to the hub. A test acts on one person's hub or room,
 * then polls with run() until the result shows, because the news has to travel between the
 * machines. Asserted waits end the test when the result fails to come, so the lines after them can
 * rely on the rooms and matches they waited for. listed() gives a game's id as that person's own
 * list has it, and 0 once the game is gone.
 */
#include "menu/OnlineGamesFixture.h"

#include "menu/RoomScreen.h"
#include "platform/ui/LineEdit.h"

namespace qel {

using nlohmann::json;
using namespace std::chrono_literals;
using test::OnlineGamesTest;

TEST_F(OnlineGamesTest, AHostedGameIsJoinedFromTheListAndBothMachinesOpenTheMatch) {
    Person& ann = person("Annie");
    Person& bob = person("Bobby");
    ann.flow->hub()->host_custom({{"title", "Annie's game"}, {"max", 2}});
    // Both sides are awaited: Bobby needs the listing's id to join, and Annie must already sit in
    // her own room as its one player.
    ASSERT_TRUE(run([&] { return listed(bob, "Annie's game") > 0 && in_room(ann, 1); }));
    EXPECT_TRUE(ann.flow->online().hosting());
    bob.flow->hub()->open_tab("Custom");
    // The second argument chooses between playing (false) and watching (true).
    bob.flow->hub()->join_game(listed(bob, "Annie's game"), false);
    ASSERT_TRUE(run([&] { return in_room(ann, 2) && in_room(bob, 2); })) << state(ann) << state(bob);
    EXPECT_EQ(ann.flow->online().net()->connected_players[2]["name"], "Bobby");
    room(bob)->set_ready(true);
    // Bobby's ready mark is set on his machine and read on Annie's, so start() has to wait until
    // can_start() turns true there.
    ASSERT_TRUE(run([&] { return room(ann)->can_start(); }));
    ASSERT_TRUE(room(ann)->start());
    ASSERT_TRUE(run([&] { return ann.matches.size() == 1 && bob.matches.size() == 1; }));
    EXPECT_EQ(ann.flow->screen(), MenuFlow::Screen::MATCH);
    EXPECT_EQ(bob.flow->screen(), MenuFlow::Screen::MATCH);
    EXPECT_TRUE(ann.matches[0]->is_server());
    EXPECT_FALSE(bob.matches[0]->is_server());
    // Leaving: the joiner lands on Custom; the host's listing closes.
    EXPECT_EQ(bob.flow->online_match_left(false), "Custom");
    // Leaving takes two calls in this order: online_match_left() ends the online side and names
    // the tab to return to, then match_left() brings the hub back on that tab.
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
    // The id is read once and serves the password field, the failed attempt and the request alike,
    // so all three concern the same listing.
    const int64_t id = listed(bob, "Secret");
    bob.flow->hub()->open_tab("Custom");
    LineEdit* field = bob.flow->hub()->password_field(id);
    ASSERT_NE(field, nullptr) << "a private game's row has its password field";
    bob.flow->hub()->join_private(id, "nope", false);
    // hub() is fetched again at each poll and tested before use, as the flow may have no hub while
    // another screen is up.
    ASSERT_TRUE(run([&] { return bob.flow->hub() && bob.flow->hub()->toast() == "Wrong password."; }));
    EXPECT_FALSE(bob.flow->online().active());
    EXPECT_EQ(bob.flow->hub()->current_tab(), "Custom");
    // Asking: the host's room shows the request and lets Bobby in.
    bob.flow->hub()->ask_join(id);
    ASSERT_TRUE(run([&] { return ann.flow->room_screen() && ann.flow->room_screen()->join_request_shown(); }));
    EXPECT_EQ(ann.flow->room_screen()->join_prompt(), "Bobby asks to join.");
    ann.flow->room_screen()->answer_join(true);
    // The host's yes is enough by itself: Bobby gets in although the one password he gave was
    // wrong.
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
    // Nine seats are more than a room takes: the record read below holds 6, so the value is capped
    // before it is applied.
    screen->set_seats(9);
    screen->set_turn_time(45);
    screen->set_round_limit(0);
    screen->set_teams(true);
    EXPECT_EQ(screen->options_record()["players"], 6);
    screen->apply_options();
    EXPECT_FALSE(screen->options_open());
    // The default 0 differs from 45, so a missing turn_time keeps the wait going. The turn time
    // stands for the whole set of options here: once it has arrived, the others are checked
    // without a further wait.
    ASSERT_TRUE(run([&] { return room(bob)->settings().value("turn_time", 0) == 45; }));
    EXPECT_EQ(room(bob)->settings()["round_limit"], 0);
    EXPECT_EQ(room(bob)->settings()["teams"], true);
    EXPECT_FALSE(room(bob)->settings().contains("password"));
    // The room's Leave goes back to the Custom tab and ends the connection.
    bob.flow->room_screen()->leave();
    ASSERT_TRUE(run([&] { return bob.flow->screen() == MenuFlow::Screen::HUB; }));
    EXPECT_EQ(bob.flow->hub()->current_tab(), "Custom");
    EXPECT_FALSE(bob.flow->online().active());
    // The host counts as one of its own connected players, so a size of 1 means that only Bobby's
    // entry is gone.
    EXPECT_TRUE(run([&] { return ann.flow->online().net()->connected_players.size() == 1; }));
}

// Both seats of the two-player game are taken before Cyril comes, so a watcher gets in without
// needing a free seat.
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
    // Cyril's own copy of the list must show the game as running before he joins. The defaults in
    // value() let a listing without a title or status count as no match instead of throwing.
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
    // A watcher is sent to Home, whereas a player leaving a custom game is sent to Custom.
    EXPECT_EQ(cy.flow->online_match_left(true), "Home");
}

TEST_F(OnlineGamesTest, ARankedMatchFoundIsHostedByOneAndJoinedByTheOther) {
    Person& ann = person("Annie");
    Person& bob = person("Bobby");
    ann.flow->hub()->queue_ranked(60, "");
    bob.flow->hub()->queue_ranked(60, "");
    // Pairing gets a longer limit than the other waits, and so does the meeting in the room that
    // follows it.
    ASSERT_TRUE(run([&] { return ann.lobby->is_ranked() && bob.lobby->is_ranked(); }, 15s));
    // The lobby deals out the roles, so either person may host. Annie's copy of the match decides
    // for both, and comparing addresses below makes the guest the other one.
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
    // Waiting for any toast, not for the expected words, lets a different message fail the
    // comparison below with its text shown instead of running out the time.
    ASSERT_TRUE(run([&] { return bob.flow->hub() && !bob.flow->hub()->toast().empty(); }));
    EXPECT_EQ(bob.flow->hub()->toast(), "That game is no longer there.");
    EXPECT_FALSE(bob.flow->online().active());
}

}  // namespace qel
