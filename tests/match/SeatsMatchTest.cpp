// Seats of matches the root assembles: the book each seat casts (the saved
// spellbook offline, the roster's, an arena draft's or a computer profile's
// online), the outfit and name each wendrel wears, and the hotfix table a
// match casts with, held against the lobby's until the match is over.

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "app/NullLookPorts.h"
#include "app/ProcessInstalls.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/Tuning.h"
#include "match/MatchRig.h"
#include "net/MultiplayerManager.h"
#include "online/LobbyClient.h"
#include "platform/io/UserPaths.h"
#include "platform/net/LoopbackPeer.h"
#include "units/Outfit.h"
#include "units/Player.h"
#include "units/SeatDressing.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The static is built on the first call and lasts until the process ends, so every test can call
// this first and run alone or after others.
void install_content() { static ProcessInstalls installs(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR)); }

std::vector<int> ids_of(const SpellList& spells) { return Loadout::ids(spells); }

// A user data folder of the test's own, for the saved spellbook and wendrel.
class UserFolder {
public:
    // The process id in the folder name keeps test processes that run at once apart. Anything left
    // under the same name is removed before the folder is made anew.
    explicit UserFolder(const std::string& name)
        : _dir(fs::path(QEL_TEST_OUTPUT_DIR) / "seats" / (name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(_dir);
        fs::create_directories(_dir / Outfit::CHARACTERS_DIR);
        // UserPaths and Loadout each keep a user folder of their own, so both are pointed here and
        // both are reset in the destructor. Declare a UserFolder before the match that reads it,
        // so that the match is gone before the folder is.
        UserPaths::set_user_dir(_dir);
        Loadout::set_user_dir(_dir);
    }
    ~UserFolder() {
        UserPaths::set_user_dir({});
        Loadout::set_user_dir({});
        fs::remove_all(_dir);
    }
    // The book is stored as resource paths, not ids. Each id must name a loaded spell, since the
    // result of by_id is used unchecked.
    void save_book(const std::vector<int>& ids) const {
        json paths = json::array();
        for (int id : ids) paths.push_back(Loadout::by_id(id)->resource_path);
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and a match built next can read it.
        std::ofstream(_dir / "loadout.json") << json{{"spells", paths}}.dump();
    }
    void save_wendrel(const std::string& name, const json& outfit) const {
        std::ofstream(_dir / Outfit::CHARACTERS_DIR / (name + ".json"))
            << json{{"name", name}, {"outfit", outfit}}.dump();
    }

private:
    fs::path _dir;
};

// A saved wendrel of the new player's parts in colours of its own, with an entrance.
json own_outfit() {
    json o = Outfit::new_player_dict();
    o["primary_color"] = "123456";
    o["entrance"] = "thunder";
    return o;
}

// A match of the kind, assembled by the root, in a rig that drives it.
struct Assembled {
    std::unique_ptr<test::MatchRig> rig;
    Assembled(MatchKind kind, json settings, std::shared_ptr<GameConnection> peers = nullptr, bool thinks = true,
              std::function<void(Game&)> configure = {}) {
        install_content();
        MatchNeeds needs;
        needs.connection = std::move(peers);
        needs.thinks_for_bots = thinks;
        // Shared, because the factory lambda given to the rig and _keep both hold on to it.
        auto made = std::make_shared<AssembledMatch>(MatchAssembly::build(kind, std::move(needs)));
        Game& g = *made->game;
        // These four ports are copied out before the game moves into the rig. The configure lambda
        // captures the copies and sets them on the game the rig is driving, so the match keeps the
        // rules, services, connection and looks the root chose for its kind.
        const auto rules = g.ports().rule_hooks;
        const auto services = g.ports().services;
        const auto connection = g.ports().connection;
        const auto looks = g.ports().unit_looks;
        rig = std::make_unique<test::MatchRig>(
            std::move(settings), test::flat_land(960, 480, 400),
            [=](Game& game) {
                change_ports(game, [&](MatchPorts& p) {
                    p.rule_hooks = rules;
                    p.services = services;
                    p.connection = connection;
                    p.unit_looks = looks;
                });
                game.hold().set_freeze_enabled(false);
                // The test's own step runs last, so the ports it changes win over those set above.
                if (configure) configure(game);
            },
            [made] { return std::move(made->game); });
        // The game has moved to the rig, where game() finds it. This keeps the rest of the
        // assembled match alive as long as the struct.
        _keep = made;
    }
    Game& game() const { return *rig->game; }

private:
    std::shared_ptr<AssembledMatch> _keep;
};

// Only two spells are saved. The expected book passes them through check and filled, so the test
// compares the match with Loadout's own rules and not with a fixed list.
TEST(SeatBooks, OfflineSeatsCastTheSavedSpellbookFilledFromTheArcaneBook) {
    install_content();
    UserFolder user("saved-book");
    user.save_book({12, 14});
    const SpellList filled = Loadout::filled(Loadout::check({Loadout::by_id(12), Loadout::by_id(14)}).kept);
    ASSERT_FALSE(filled.empty());
    const struct {
        const char* why;
        MatchKind kind;
        json settings;
        bool saved;  // the saved book is the starter book
    } cases[] = {
        {"a local match", MatchKind::WINDOW, {{"players", 2}}, true},
        {"a headless match of computer players", MatchKind::HEADLESS_BOTS, {{"players", 2}}, true},
        {"a lesson brings its own spells", MatchKind::LESSON, {{"players", 2}}, false},
    };
    for (const auto& c : cases) {
        Assembled m(c.kind, c.settings);
        // The lesson's list goes into the registry before start(), which is when the match seats
        // its books. It holds spell 0 alone, hence the starter book {0} below, although a saved
        // book lies in the user folder.
        if (c.kind == MatchKind::LESSON)
            m.rig->reg.set_meta(Game::PLAYER_LOADOUT, json::array({Loadout::by_id(0)->resource_path}));
        ASSERT_TRUE(m.rig->start()) << c.why;
        const std::vector<int> starter = ids_of(m.game().state().starter_spells);
        if (c.saved) {
            EXPECT_EQ(starter, ids_of(filled)) << c.why;
            // Seat 1 gets the saved book as well, not just the first seat.
            EXPECT_EQ(ids_of(m.game().loadout_of(1)), ids_of(filled)) << c.why;
            // Its record replays the same book.
            EXPECT_EQ(m.game().recording().input_record()["loadout"].size(), filled.size()) << c.why;
        } else {
            EXPECT_EQ(starter, std::vector<int>{0}) << c.why;
        }
    }
}

TEST(SeatBooks, AnEmptyOrForeignSavedSpellbookLeavesTheArcaneBook) {
    install_content();
    // Each text fails at a later step: nothing to parse, no JSON, a "spells" that is no list, and
    // a list whose entries name no spell.
    const char* files[] = {"", "not json", "{\"spells\": 7}", "{\"spells\": [\"../../etc/passwd\", 3]}"};
    for (const char* text : files) {
        UserFolder user("foreign-book");
        // Loadout::user_dir() is the folder UserFolder has just set, so this file is the one the
        // match will look for.
        std::ofstream(Loadout::user_dir() / "loadout.json") << text;
        Assembled m(MatchKind::WINDOW, {{"players", 2}});
        ASSERT_TRUE(m.rig->start()) << text;
        EXPECT_EQ(ids_of(m.game().state().starter_spells), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}))
            << text;
    }
}

TEST(SeatOutfits, EveryWendrelWearsItsSavedOutfitAndABotItsProfiles) {
    install_content();
    UserFolder user("outfits");
    user.save_wendrel("mine", own_outfit());
    // Seat 2 is the computer, with profile 4. Seats 0 and 1 are people at this machine and share
    // the one saved wendrel.
    Assembled m(MatchKind::WINDOW, {{"players", 3}, {"bots", {2}}, {"bot_profiles", {4}}});
    ASSERT_TRUE(m.rig->start());
    const Game& g = m.game();
    for (int seat : {0, 1}) {
        ASSERT_TRUE(g.player(seat)->outfit) << seat;
        EXPECT_EQ(g.player(seat)->outfit->entrance, "thunder") << seat;
        EXPECT_EQ(g.player(seat)->outfit->primary_color, Color::from_hex("123456")) << seat;
        // The saved wendrel lends its outfit but not its name: the seats are called "Player 1" and
        // "Player 2", not "mine".
        EXPECT_EQ(g.player_name(seat), "Player " + std::to_string(seat + 1));
    }
    const Player* bot = g.player(2);
    ASSERT_TRUE(bot->outfit);
    // The expected look comes from the same persona record, asked for by profile 4 and seat 2, so
    // the test holds whatever that profile wears.
    const Outfit profile = SeatDressing::from_record(g.ports().bot_persona(4, 2)["outfit"]);
    EXPECT_EQ(bot->outfit->original, profile.original);
    EXPECT_EQ(bot->outfit->entrance, profile.entrance);
    EXPECT_EQ(g.player_name(2), g.ports().bot_persona(4, 2)["name"].get<std::string>());
}

TEST(SeatOutfits, WithoutASavedWendrelSeatsWearTheNewPlayersOutfit) {
    install_content();
    // The characters folder exists but is empty.
    UserFolder user("no-wendrel");
    Assembled m(MatchKind::WINDOW, {{"players", 2}});
    ASSERT_TRUE(m.rig->start());
    const Outfit fresh = Outfit::from_dict(Outfit::new_player_dict());
    for (int seat : {0, 1}) {
        ASSERT_TRUE(m.game().player(seat)->outfit);
        EXPECT_EQ(m.game().player(seat)->outfit->original, fresh.original);
        EXPECT_EQ(m.game().player(seat)->outfit->primary_color, fresh.primary_color);
    }
}

// Two peers on loopback, each with its own roster entry (name, outfit, book).
struct Peers {
    // Declared before the links so that it is destroyed after them.
    std::shared_ptr<LoopbackHub> hub = LoopbackHub::create();
    std::vector<std::shared_ptr<MultiplayerManager>> links;
    explicit Peers(const std::vector<std::pair<std::string, std::vector<int64_t>>>& people) {
        for (size_t i = 0; i < people.size(); ++i) {
            auto m = std::make_shared<MultiplayerManager>();
            m->local_player_name = people[i].first;
            m->local_loadout = people[i].second;
            json outfit = own_outfit();
            // Both outfits are alike but for this colour, which tells below whose outfit a seat
            // wears.
            outfit["primary_color"] = i == 0 ? "aa0000" : "00aa00";
            m->local_outfit = outfit;
            // Name, book and outfit are set before the link starts, so they are in place when the
            // peers first exchange their rosters.
            m->start(hub->make_peer());
            links.push_back(m);
        }
        // Every round polls each link, so an answer to a message from one round can arrive in the
        // next. Tests check the roster afterwards and do not rely on the count of 40.
        for (int k = 0; k < 40; ++k)
            for (auto& l : links) l->poll();
    }
};

TEST(SeatBooks, OnlineSeatsBringTheirRostersBooksOutfitsAndNames) {
    install_content();
    UserFolder user("online");
    Peers net({{"Annie", {12, 14}}, {"Bobby", {24, 26}}});
    ASSERT_EQ(net.links[0]->connected_players.size(), 2u);
    // The computer seat comes on top of the two players, which makes three seats. Both machines
    // get the same settings, the seed included.
    const json settings = {{"players", 2}, {"sim_seed", 77}, {"online_bots", {2}}};
    // The host thinks for the computer seat; the joiner does not, and books it alike.
    Assembled host(MatchKind::ONLINE, settings, net.links[0], true);
    Assembled joiner(MatchKind::ONLINE, settings, net.links[1], false);
    // Entered and ticked by hand, so that the polls of both links and the ticks of both games can
    // take turns. Each side needs the other to move on.
    host.rig->enter();
    joiner.rig->enter();
    // Stops as soon as both games have started. 400 rounds is only a limit, and the assertion
    // after the loop reports running into it.
    for (int i = 0; i < 400 && !(host.game().game_started() && joiner.game().game_started()); ++i) {
        for (auto& l : net.links) l->poll();
        host.rig->tick();
        joiner.rig->tick();
    }
    ASSERT_TRUE(host.game().game_started() && joiner.game().game_started());
    // Everything is checked on both machines, since a seat that differed between them would make
    // the two simulations part ways.
    for (const Assembled* m : {&host, &joiner}) {
        const Game& g = m->game();
        ASSERT_EQ(g.seat_count(), 3);
        EXPECT_EQ(ids_of(g.loadout_of(0)), ids_of(Loadout::from_ids(json{12, 14})));
        EXPECT_EQ(ids_of(g.loadout_of(1)), ids_of(Loadout::from_ids(json{24, 26})));
        EXPECT_EQ(g.player_name(0), "Annie");
        EXPECT_EQ(g.player_name(1), "Bobby");
        EXPECT_EQ(g.player(0)->outfit->primary_color, Color::from_hex("aa0000"));
        EXPECT_EQ(g.player(1)->outfit->primary_color, Color::from_hex("00aa00"));
        EXPECT_EQ(g.player(0)->outfit->entrance, "thunder");
        // The computer seat: its profile's book, name and look on both machines.
        const json persona = g.ports().bot_persona(g.seat_builder().bot_profile(0, 1), 2);
        EXPECT_EQ(ids_of(g.loadout_of(2)), ids_of(Loadout::from_ids(persona["book"])));
        EXPECT_EQ(g.player_name(2), persona["name"].get<std::string>());
    }
    // The whole table of books must agree, the computer seat's included.
    EXPECT_EQ(host.game().books().loadout_ids(), joiner.game().books().loadout_ids());
}

TEST(SeatBooks, AnArenaMatchSeatsTheDraftedBookOfEachVouchedAccount) {
    install_content();
    UserFolder user("arena");
    Peers net({{"Annie", {12, 14}}, {"Bobby", {24, 26}}});
    // The lobby vouched for both accounts; only Bobby drafted a book.
    for (auto& l : net.links)
        l->accounts = {{"1", {{"user", "Annie"}, {"role", ""}}}, {"2", {{"user", "Bobby"}, {"role", ""}}}};
    // The draft is filed under "bobby" while the account reads "Bobby", so the lookup must not
    // depend on case.
    const json settings = {{"players", 2}, {"sim_seed", 5}, {"arena_books", {{"bobby", {36, 38, 40, 48}}}}};
    // Only the host's match is assembled. The joiner is a bare link that is still polled in the
    // loop.
    Assembled host(MatchKind::ONLINE, settings, net.links[0]);
    host.rig->enter();
    for (int i = 0; i < 400 && !host.game().game_started(); ++i) {
        for (auto& l : net.links) l->poll();
        host.rig->tick();
    }
    ASSERT_TRUE(host.game().game_started());
    // Annie has no draft and keeps her roster book. Bobby's roster book {24, 26} gives way to the
    // four drafted spells, with nothing filled in.
    EXPECT_EQ(ids_of(host.game().loadout_of(0)), ids_of(Loadout::from_ids(json{12, 14}, false)));
    EXPECT_EQ(ids_of(host.game().loadout_of(1)), (std::vector<int>{36, 38, 40, 48}));
}

TEST(SeatOutfits, AForeignRosterOutfitIsCleanedAndNamesAreCut) {
    install_content();
    // A person's name is cut to 16 characters and a computer's to 24. A name that is missing or is
    // no text becomes empty. An outfit without parts, of the wrong type or missing turns into the
    // new player's, while one with parts but a bad colour and entrance is mended in place.
    const struct {
        const char* why;
        json record;
        std::string name;
        bool new_player;  // the outfit falls back to the new player's
    } cases[] = {
        {"no parts", {{"name", "Annie"}, {"outfit", {{"primary_color", "123456"}}}}, "Annie", true},
        {"not a record", {{"name", "Annie"}, {"outfit", "robe"}}, "Annie", true},
        {"a long name", {{"name", std::string(40, 'x')}, {"outfit", own_outfit()}}, std::string(16, 'x'), false},
        {"a long bot name", {{"name", std::string(40, 'x')}, {"bot", true}}, std::string(24, 'x'), true},
        {"a name that is no text", {{"name", 7}, {"outfit", own_outfit()}}, "", false},
        {"a bad colour and entrance",
         {{"outfit", {{"original", Outfit::NEW_PLAYER()}, {"primary_color", "zz"}, {"entrance", "x"}}}},
         "",
         false},
    };
    const Outfit fresh = Outfit::from_dict(Outfit::new_player_dict());
    for (const auto& c : cases) {
        Player p("P", NullLookPorts::player_look());
        // own_outfit is passed in beside the record, yet the new_player cases expect the new
        // player's colour and not this outfit's.
        SeatDressing::dress(p, Outfit::from_dict(own_outfit()), c.record);
        EXPECT_EQ(p.display_name, c.name) << c.why;
        ASSERT_TRUE(p.outfit) << c.why;
        if (c.new_player) {
            EXPECT_EQ(p.outfit->primary_color, fresh.primary_color) << c.why;
        }
        // Holds for every case, the unknown entrance "x" among them.
        EXPECT_TRUE(Outfit::is_entrance_kind(p.outfit->entrance)) << c.why;
    }
}

TEST(SeatHotfixes, AMatchCastsWithItsSettingsTableAndHoldsTheLobbysUntilItsEnd) {
    install_content();
    // Read before any table is applied. Hotfixes change the loaded spells themselves, so by_id
    // shows the value in force at that moment.
    const int shipped = Loadout::by_id(0)->dig_radius;
    LobbyClient lobby;
    // Set directly on the client, so no spell changes until a match takes the table up. The key
    // "0" is the spell's id as text.
    lobby.tuning = {{"spells", {{"0", {{"dig_radius", shipped + 5}}}}}};
    {
        // A local match without a table of its own records and casts the lobby's.
        Assembled m(MatchKind::WINDOW, {{"players", 2}}, nullptr, true, [&lobby](Game& g) {
            // The port reads the client each time it is called, so it sees the table as it is
            // then. The client is declared outside the block and outlives the match.
            change_ports(g, [&](MatchPorts& p) { p.lobby_tuning = [&lobby] { return lobby.tuning; }; });
        });
        ASSERT_TRUE(m.rig->start());
        EXPECT_TRUE(Tuning::in_game);
        EXPECT_EQ(Loadout::by_id(0)->dig_radius, shipped + 5);
        // The table is written into the record's settings, which lets a replay cast with the same
        // values.
        EXPECT_EQ(m.game().recording().input_record()["settings"]["tuning"], lobby.tuning);
        // A table that arrives meanwhile waits for the match's end.
        lobby.handle_text(
            json{{"t", "tuning"}, {"tuning", {{"spells", {{"0", {{"dig_radius", shipped + 9}}}}}}}}.dump());
        // The new table asks for shipped + 9, but the running match keeps its + 5, both at once
        // and after more ticks.
        EXPECT_EQ(Loadout::by_id(0)->dig_radius, shipped + 5);
        m.rig->tick(5);
        EXPECT_EQ(Loadout::by_id(0)->dig_radius, shipped + 5);
    }
    // Leaving the block destroyed the match. That ends the hold, and the waiting table takes
    // effect.
    EXPECT_FALSE(Tuning::in_game);
    EXPECT_EQ(Loadout::by_id(0)->dig_radius, shipped + 9);
    // Back to the shipped values, so that the + 9 expected after the replay has to come from the
    // replay's own end and is not left over from here.
    Tuning::revert();
    {
        // A replay casts with its recorded table, whatever the lobby's is now.
        Assembled m(MatchKind::INPUT_REPLAY, {{"players", 2}}, nullptr, true, [&lobby](Game& g) {
            change_ports(g, [&](MatchPorts& p) { p.lobby_tuning = [&lobby] { return lobby.tuning; }; });
        });
        // Set before start(). The recorded table asks for a radius of 1, far from the lobby's, and
        // the log is empty because only the spell values matter here.
        m.rig->reg.set_meta(MapRegistry::INPUT_REPLAY,
                            json{{"settings", {{"players", 2}, {"tuning", {{"spells", {{"0", {{"dig_radius", 1}}}}}}}}},
                                 {"log", json::array()}});
        ASSERT_TRUE(m.rig->start());
        EXPECT_EQ(Loadout::by_id(0)->dig_radius, 1);
    }
    // The recorded table goes with the replay, and the lobby's latest one is in force again.
    EXPECT_EQ(Loadout::by_id(0)->dig_radius, shipped + 9);
    // The spells are shared by all tests in the process, so the shipped values must be back before
    // the next one reads them.
    Tuning::revert();
    EXPECT_EQ(Loadout::by_id(0)->dig_radius, shipped);
}

TEST(SeatHotfixes, ASettingsTableThatIsNoRecordIsRefusedForTheShippedValues) {
    install_content();
    const int shipped = Loadout::by_id(0)->dig_radius;
    // A table already in force makes the check stricter: if the bad one were merely ignored, the
    // radius would still be shipped + 3, and the test wants the shipped value.
    Tuning::apply({{"spells", {{"0", {{"dig_radius", shipped + 3}}}}}});
    for (const json& bad : {json("x"), json::array({1}), json(4)}) {
        Assembled m(MatchKind::WINDOW, {{"players", 2}, {"tuning", bad}});
        ASSERT_TRUE(m.rig->start()) << bad;
        EXPECT_EQ(Loadout::by_id(0)->dig_radius, shipped) << bad;
    }
    Tuning::revert();
}

}  // namespace
}  // namespace qel
