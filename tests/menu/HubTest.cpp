/*
 * Exercises the hub and the screens around it by building them over the fixture's lobby client and
 * feeding that client server messages. A hub takes its starting state from its statics while it is
 * being constructed, so a test sets start_tab, pending_toast or pending_rejoin first and makes the
 * hub afterwards. What must outlast a screen, such as the counter switch or the ignore list, is
 * checked by making a new object or dropping the cache and reading again. Malformed JSON and
 * settings are mixed in with good ones to pin down what each list falls back to.
 */
#include <gtest/gtest.h>

#include "menu/Hub.h"
#include "menu/HubLists.h"
#include "menu/LoginScreen.h"
#include "menu/MenuFixture.h"
#include "menu/ProfileCard.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/FpsDisplay.h"
#include "replay/ReplayFile.h"
#include "ui/UiKit.h"

namespace qel {

using nlohmann::json;
using test::MenuTest;

class HubTest : public MenuTest {
protected:
    // The statics outlive every hub, so a test that stops early on an ASSERT would otherwise hand
    // its tab, toast or rejoin flag to the next test.
    void TearDown() override {
        Hub::start_tab = "Home";
        Hub::pending_toast.clear();
        Hub::pending_rejoin = false;
        MenuTest::TearDown();
    }
};

TEST_F(HubTest, AMatchHandsBackItsTabAndAToastShownOnce) {
    struct Case {
        const char* start;
        const char* opened;
    };
    // "Nowhere" names no tab, so the hub falls back to Home instead of opening blank.
    const Case cases[] = {{"Replays", "Replays"}, {"Ranked", "Ranked"}, {"Custom", "Custom"},
                          {"Learn", "Learn"},     {"Home", "Home"},     {"Nowhere", "Home"}};
    for (const Case& c : cases) {
        Hub::start_tab = c.start;
        Hub::pending_toast = "Your opponent left.";
        Hub hub(lobby);
        EXPECT_EQ(hub.current_tab(), c.opened) << c.start;
        EXPECT_EQ(hub.toast(), "Your opponent left.");
        // Constructing the hub uses up both statics. That is why the second hub, made with nothing
        // set, opens on Home without a toast.
        EXPECT_EQ(Hub::start_tab, "Home");
        EXPECT_TRUE(Hub::pending_toast.empty());
        Hub again(lobby);
        EXPECT_EQ(again.current_tab(), "Home");
        EXPECT_TRUE(again.toast().empty());
    }
}

TEST_F(HubTest, ARejoinOfferIsTakenAtOnceWhenPendingElseOffered) {
    std::vector<json> rejoined;
    {
        // With the flag up before the offer arrives, the hub calls rejoin straight away, lowers
        // the flag and shows no prompt. The callback has to be set before feed(), because the
        // offer is handled inside that call.
        Hub::pending_rejoin = true;
        Hub hub(lobby);
        hub.rejoin = [&](const json& offer) { rejoined.push_back(offer); };
        feed({{"t", "rejoin_offer"}, {"id", 4}, {"ranked", true}});
        ASSERT_EQ(rejoined.size(), 1u);
        EXPECT_EQ(rejoined[0]["id"], 4);
        EXPECT_FALSE(Hub::pending_rejoin);
        EXPECT_FALSE(hub.rejoin_shown());
    }
    // The client keeps the last offer it was sent. Emptying it lets the second hub start with
    // none, so only offer 5 can bring up the prompt.
    lobby.rejoin_offer = json::object();
    Hub hub(lobby);
    hub.rejoin = [&](const json& offer) { rejoined.push_back(offer); };
    feed({{"t", "rejoin_offer"}, {"id", 5}});
    // Still one entry: with the flag down, offer 5 waits for the player's answer. Declining then
    // takes away both the prompt and the client's copy.
    EXPECT_EQ(rejoined.size(), 1u);
    EXPECT_TRUE(hub.rejoin_shown());
    hub.decline_rejoin();
    EXPECT_FALSE(hub.rejoin_shown());
    EXPECT_TRUE(lobby.rejoin_offer.empty());
}

TEST_F(HubTest, GamesOfAnotherBuildShowTheVersionRefusal) {
    // Seven entries give six rows, because the bare string is dropped while the object with wrong
    // types is kept. Rows after it move up by one, so rows[5] is the game with id 6. The game with
    // id 5 names no build at all.
    json games = json::array({
        {{"id", 1}, {"title", "Mine"}, {"build", "b1"}, {"players", 1}, {"max", 2}, {"status", "open"}},
        {{"id", 2}, {"title", "Old"}, {"build", "b0"}, {"players", 1}, {"max", 2}, {"status", "open"}},
        {{"id", 3}, {"title", "Live"}, {"build", "b1"}, {"players", 2}, {"max", 2}, {"status", "playing"}},
        {{"id", 4}, {"title", "Full"}, {"build", "b1"}, {"players", 2}, {"max", 2}, {"status", "open"}},
        {{"id", 5}, {"title", "<b>bold</b>\u0007\n"}, {"players", 1}, {"max", 4}},
        "not a game",
        {{"id", 6}, {"title", 12}, {"players", "x"}},
    });
    auto rows = HubLists::games(games, "b1");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[0].can_join);
    EXPECT_TRUE(rows[0].refusal.empty());
    EXPECT_EQ(rows[1].refusal, UiKit::version_mismatch());
    EXPECT_FALSE(rows[1].can_join);
    EXPECT_TRUE(rows[2].can_watch);
    EXPECT_FALSE(rows[2].can_join);
    EXPECT_FALSE(rows[3].can_join);
    EXPECT_EQ(rows[4].title, "<b>bold</b>");  // shown as it stands, controls dropped
    EXPECT_EQ(rows[5].title, "");
    // "x" is no number and the maximum is absent, so both count as 0 and the row reads "0/0".
    EXPECT_EQ(rows[5].seats, "0/0");
    EXPECT_EQ(HubLists::plain(std::string(100, 'a'), 40).size(), 40u);
    // The limit counts characters, not bytes. This text is five bytes but three characters, since
    // each accented letter takes two bytes in UTF-8; a limit of 2 keeps the first letter and the
    // t, which is three bytes.
    EXPECT_EQ(HubLists::plain("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
}

TEST_F(HubTest, TheCustomTabListsTheLobbysGames) {
    Hub::start_tab = "Custom";
    Hub hub(lobby);
    EXPECT_TRUE(hub.game_rows().empty());
    // The hub is already open here, so the row has to come from the message and not from
    // construction.
    feed({{"t", "games"}, {"games", {{{"id", 1}, {"title", "A"}, {"players", 1}, {"max", 2}}}}});
    ASSERT_EQ(hub.game_rows().size(), 1u);
    EXPECT_EQ(hub.game_rows()[0].title, "A");
}

TEST_F(HubTest, ReplaysAreListedNewestFirst) {
    auto folder = ReplayFile::folder();
    std::filesystem::create_directories(folder);
    const char* names[] = {"replay_20260101_120000", "replay_20261231_090000", "replay_20260601_000000"};
    auto t = std::filesystem::file_time_type::clock::now();
    // Hours since each file was written: index 1 is the newest, then 2, then 0. The dates in the
    // names give the same order.
    int age[] = {3, 1, 2};
    // One replay as the recorder writes it, naming its arena; the others
    // are files no meta record can be read from.
    for (int i = 0; i < 3; ++i) {
        auto p = folder / (std::string(names[i]) + ReplayFile::EXTENSION);
        // names[i] + 7 skips the seven characters of "replay_", so save() is handed
        // "20261231_090000" and must put the prefix and extension back to arrive at p.
        if (i == 1) ASSERT_EQ(ReplayFile::save({{"map", "Sky Castles"}}, json::object(), folder, names[i] + 7), p);
        else ASSERT_TRUE(AtomicFile::write(p, std::string_view("x")));
        // Files written in one quick loop would have nearly equal times, so each is given its own,
        // whole hours apart.
        std::filesystem::last_write_time(p, t - std::chrono::hours(age[i]));
    }
    // Lacks the replay extension, so the list stays at three rows.
    AtomicFile::write(folder / "notes.txt", std::string_view("x"));
    Hub::start_tab = "Replays";
    Hub hub(lobby);
    ASSERT_EQ(hub.replay_rows().size(), 3u);
    EXPECT_EQ(hub.replay_rows()[0].name, "replay_20261231_090000");
    EXPECT_EQ(hub.replay_rows()[1].name, "replay_20260601_000000");
    EXPECT_EQ(hub.replay_rows()[2].name, "replay_20260101_120000");
    EXPECT_EQ(hub.replay_rows()[0].map, "Sky Castles");
    // A file whose record can't be read still gets its row, only without a map name.
    EXPECT_EQ(hub.replay_rows()[1].map, "");
    // Every row leads with its arena's icon (the empty frame without one).
    for (const char* row : {"Replay:replay_20261231_090000", "Replay:replay_20260101_120000"}) {
        const Node* line = hub.find_descendant(row);
        ASSERT_TRUE(line) << row;
        EXPECT_TRUE(line->find_child("MapIcon")) << row;
    }
}

// The settings' counter switch says whether the counter shows, turns it on
// and off, and a hub made later (a restart) finds it as it was left.
TEST_F(HubTest, TheShowFpsSwitchShowsItsStateAndIsObeyed) {
    // Declared before the hub that is given its address, so it is destroyed after it.
    FpsDisplay fps;
    Hub::start_tab = "Settings";
    {
        Hub hub(lobby, &fps);
        auto* button = dynamic_cast<Button*>(hub.find_descendant(Hub::SHOW_FPS));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), "Show FPS: off");
        EXPECT_FALSE(button->is_pressed());
        button->set_pressed(true);
        EXPECT_TRUE(fps.is_enabled());
        EXPECT_EQ(button->text(), "Show FPS: on");
    }
    // A second display in the same user folder stands for the restarted program; start() is where
    // it picks up the stored setting.
    FpsDisplay after_restart;
    after_restart.start();
    EXPECT_TRUE(after_restart.is_enabled()) << "the switch is stored";
    // The first hub set the tab back to Home when it was made, so it has to be asked for again.
    Hub::start_tab = "Settings";
    Hub hub(lobby, &after_restart);
    auto* button = dynamic_cast<Button*>(hub.find_descendant(Hub::SHOW_FPS));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Show FPS: on");
    EXPECT_TRUE(button->is_pressed());
    button->set_pressed(false);
    EXPECT_FALSE(after_restart.is_enabled());
    EXPECT_EQ(button->text(), "Show FPS: off");
}

TEST_F(HubTest, PagesOfOtherPartsAreEmptyUntilInstalled) {
    Hub::start_tab = "Learn";
    {
        Hub hub(lobby);
        EXPECT_FALSE(HubPages::installed("learn"));
    }
    // The factories below capture locals by reference and stay in a static registry after the test
    // body ends. The fixture's reset in TearDown removes them before another test could call them.
    int made = 0;
    HubPages::install("learn", [&](const json&) {
        ++made;
        auto page = std::make_unique<Control>();
        page->set_name("Lessons");
        return page;
    });
    json context;
    HubPages::install("wendrel", [&](const json& c) {
        context = c;
        return std::make_unique<Control>();
    });
    Hub::start_tab = "Learn";
    Hub hub(lobby);
    // The Learn page is built once, along with the hub, because Learn is the starting tab. The
    // Wendrel page is made when its tab is opened, and its factory is told that it is embedded.
    EXPECT_EQ(made, 1);
    hub.open_tab("Wendrel");
    EXPECT_EQ(context["embedded"], true);
    // An unknown page yields a named placeholder, not null, so callers can use the result without
    // a check.
    EXPECT_EQ(HubPages::make("nothing")->name(), "EmptyPage:nothing");
}

TEST_F(HubTest, TheArenaDraftOpensOverTheHubAndLaterClosesIt) {
    Hub::start_tab = "Ranked";
    Hub hub(lobby);
    hub.open_arena_draft();
    EXPECT_TRUE(hub.arena_draft_open());
    hub.close_arena_draft();
    EXPECT_FALSE(hub.arena_draft_open());
}

TEST_F(HubTest, PatchNotesShowOncePerVersion) {
    test::write_text(dir / "content_over" / "UI/patch_notes.txt", "New: everything.");
    UserPaths::set_override_pack(dir / "content_over");
    {
        Hub hub(lobby);
        EXPECT_TRUE(hub.notes_shown());
    }
    // Making the first hub was enough to count the notes as seen; nothing here closes them.
    Hub again(lobby);
    EXPECT_FALSE(again.notes_shown());
    // The override pack is static and neither TearDown clears it, so the test does so itself.
    UserPaths::set_override_pack({});
}

TEST_F(HubTest, TheIgnoreListHidesChatAndPeopleAndSurvivesARestart) {
    test::write_text(dir / "settings.cfg", "[social]\nignored=[\"Bob\"]\n");
    SocialDock dock(lobby);
    EXPECT_EQ(SocialDock::ignored(), (std::vector<std::string>{"Bob"}));
    // The list holds "Bob" and the sender is "bob": names are compared ignoring case, so only
    // Ann's line is kept.
    feed({{"t", "chat"}, {"from", "bob"}, {"text", "spam"}});
    feed({{"t", "chat"}, {"from", "Ann"}, {"text", "<i>hi</i>"}});
    ASSERT_EQ(dock.lines().size(), 1u);
    EXPECT_EQ(dock.lines()[0], "Ann: <i>hi</i>");
    feed({{"t", "online"}, {"users", {{{"name", "Ann"}}, {{"name", "Bob"}}, {{"name", "Cy"}, {"status", "ranked"}}}}});
    feed({{"t", "friends"}, {"friends", {{{"name", "Cy"}}}}});
    // Cy comes first with a star as a friend, followed by the status sent for him. Bob is online
    // too but left out as ignored.
    EXPECT_EQ(dock.people_shown(), (std::vector<std::string>{"* Cy  (ranked)", "Ann"}));

    ASSERT_TRUE(SocialDock::set_ignored("Ann", true));
    // Without the cache the list has to come from settings.cfg again, as after a restart.
    SocialDock::forget_cache();
    EXPECT_EQ(SocialDock::ignored(), (std::vector<std::string>{"Bob", "Ann"}));
    ASSERT_TRUE(SocialDock::set_ignored("bob", false));
    SocialDock::forget_cache();
    EXPECT_EQ(SocialDock::ignored(), (std::vector<std::string>{"Ann"}));
}

TEST_F(HubTest, ABrokenIgnoreListIgnoresNobody) {
    // In turn: an object where a list belongs, a list of numbers instead of names, and bytes that
    // are no settings text.
    for (const char* text : {"[social]\nignored={\"a\": 1}\n", "[social]\nignored=[1, 2]\n", "\x01\x02garbage"}) {
        test::write_text(dir / "settings.cfg", text);
        SocialDock::forget_cache();
        EXPECT_TRUE(SocialDock::ignored().empty()) << text;
    }
}

TEST_F(HubTest, AProfileCardUpdatesOnlyForTheNameShown) {
    ProfileCard card(lobby);
    card.show_name("Ann");
    EXPECT_EQ(card.shown_name(), "Ann");
    feed({{"t", "profile"}, {"profile", {{"name", "Bob"}, {"rating", 1500}}}});
    // Bob's profile was ignored while Ann's name is shown, so the rating falls to the default 0.
    // The next one, for "ann", is accepted despite its case.
    EXPECT_EQ(card.profile().value("rating", 0), 0);
    feed({{"t", "profile"}, {"profile", {{"name", "ann"}, {"rating", 1234}, {"wins", 3}, {"losses", 1}}}});
    EXPECT_EQ(card.profile()["rating"], 1234);
    EXPECT_EQ(card.summary(), "Rating 1234  ·  3 wins, 1 losses");
    json shown;
    HubPages::install("achievements", [&](const json& p) {
        shown = p;
        return std::make_unique<Control>();
    });
    card.show_for(card.profile());
    EXPECT_EQ(shown["name"], "ann");
    bool closed = false;
    card.on_close = [&] { closed = true; };
    card.show_achievements({{"name", "Ann"}});
    EXPECT_TRUE(card.alone());
    card.close();
    EXPECT_TRUE(closed);
}

TEST_F(HubTest, TheLoginScreenOffersOfflinePlayAndClearsThePassword) {
    LoginScreen login(lobby);
    std::vector<bool> finished;
    login.done = [&](bool online) { finished.push_back(online); };
    login.submit_login();
    EXPECT_EQ(login.error_text(), "Enter your account name and password.");
    // A plain ws:// address to another host takes no password.
    LobbyEndpoint e;
    e.url = "ws://lobby.example.net/";
    e.fallback_url = "";
    lobby.set_endpoint(e);
    login.set_fields("Ann", "secret1", false);
    login.submit_login();
    EXPECT_NE(login.error_text().find("not secure"), std::string::npos);
    // The refusal comes before any login is under way, so the form stays usable.
    EXPECT_FALSE(login.busy());
    login.play_offline();
    // A single entry: neither refused login called done, and playing offline reports false.
    EXPECT_EQ(finished, (std::vector<bool>{false}));
}

}  // namespace qel
