// The wendrels beside players in the menus: the hub's standing wendrel
// rebuilt when the embedded editor saves, and portraits in the social dock,
// the games list and the rank card.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "menu/Hub.h"
#include "menu/HubLists.h"
#include "menu/MenuFixture.h"
#include "menu/MenuPortraits.h"
#include "menu/ProfileCard.h"
#include "menu/WaitingRoomView.h"
#include "net/LockstepRig.h"
#include "online/WaitingRoom.h"
#include "presentation/OriginalFigure.h"
#include "progression/League.h"
#include "progression/WendrelPortrait.h"
#include "world/MapRegistry.h"

namespace qel {

using nlohmann::json;
using test::MenuTest;
namespace fs = std::filesystem;

namespace {

// Goes depth first, a parent before its children and siblings in order, so results come in tree
// order and tests can index them. The starting node itself is not considered.
template <typename T>
void collect(const Node* node, std::vector<T*>& out) {
    for (const auto& child : node->children()) {
        if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
        collect(child.get(), out);
    }
}

// The pointers belong to the tree and hold only until their nodes are rebuilt or removed.
template <typename T>
std::vector<T*> all_of(const Node& node) {
    std::vector<T*> out;
    collect(&node, out);
    return out;
}

}  // namespace

class MenuPortraitsTest : public MenuTest {
protected:
    void TearDown() override {
        Hub::start_tab = "Home";
        MenuTest::TearDown();
    }
    // Writes a character file of the kind the hub reads. The write time is set back by
    // seconds_ago, so which file is newest never depends on how fast the test runs.
    void save_wendrel(const std::string& file, int robe, int seconds_ago) {
        const fs::path path = dir / "characters" / file;
        test::write_text(path, json{{"name", file}, {"outfit", {{"original", {{"robe", robe}, {"head", 0}}}}}}.dump());
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds_ago));
    }
};

TEST_F(MenuPortraitsTest, TheHubsStandingWendrelIsRebuiltWhenTheEmbeddedEditorSaves) {
    // At 100 seconds old this is the only file, so the hub wears robe 5 until new.json, aged 0,
    // overtakes it with robe 7.
    save_wendrel("old.json", 5, 100);
    Control* editor = nullptr;
    // Each build of the page overwrites editor, so an unchanged pointer later proves that the
    // factory was not called again.
    HubPages::install("wendrel", [&](const json&) {
        auto page = std::make_unique<Control>();
        editor = page.get();
        return page;
    });
    Hub hub(lobby);
    ASSERT_NE(hub.standing_wendrel(), nullptr);
    EXPECT_TRUE(hub.standing_wendrel()->standing);
    EXPECT_EQ(hub.standing_wendrel()->parts().robe_index, 5);
    hub.open_tab("Wendrel");
    Control* shown = editor;
    save_wendrel("new.json", 7, 0);
    // Sent after the file is on disk, because the hub picks its wendrel from the saved files when
    // it hears this.
    HubPages::saved().emit("wendrel");
    EXPECT_EQ(hub.standing_wendrel()->parts().robe_index, 7);
    EXPECT_EQ(editor, shown) << "the editor that saved is not built again";
    // The old figure must leave the tree when the new one is put in; a count of 2 would mean both
    // are standing there.
    EXPECT_EQ(all_of<OriginalFigure>(hub).size(), 1u);
    // Another page's save leaves the wendrel alone.
    OriginalFigure* before = hub.standing_wendrel();
    HubPages::saved().emit("spellbook");
    // The same pointer means the figure was kept, not replaced by an equal one.
    EXPECT_EQ(hub.standing_wendrel(), before);
}

TEST_F(MenuPortraitsTest, PeopleOnlineAndGameHostsAreShownWithTheirPortraits) {
    const json outfit = {{"original", {{"robe", 12}, {"head", 1}}}, {"primary_color", "ff0000"}};
    // Both messages arrive before the hub exists, so it has to build the dock and the games list
    // from what the client has kept. Bob's outfit is a string where an object belongs.
    feed({{"t", "online"},
          {"users", json::array({{{"name", "Ann"}, {"rating", 1900}, {"games", 40}, {"outfit", outfit}},
                                 {{"name", "Bob"}, {"outfit", "not an outfit"}}})}});
    Hub::start_tab = "Custom";
    feed({{"t", "games"}, {"games", json::array({{{"id", 3}, {"title", "Ann's game"}, {"host", "ann"}}})}});
    Hub hub(lobby);
    std::vector<WendrelPortrait*> dock = all_of<WendrelPortrait>(*hub.dock());
    ASSERT_EQ(dock.size(), 2u);
    EXPECT_EQ(dock[0]->outfit()["original"]["robe"], 12);
    EXPECT_EQ(dock[0]->outfit()["primary_color"], "ff0000");
    EXPECT_EQ(dock[0]->league(), League::of(1900, 40));
    EXPECT_EQ(dock[1]->outfit().value("original", json::object()), json::object()) << "a bad outfit shows the default";

    bool host_shown = false;
    // The hub's tree also holds the dock's portraits, so the one wanted is picked by its row: a
    // game's row is named "Game" and its id, here Game3, and is the portrait's direct parent. The
    // default of -1 keeps a missing robe from matching.
    for (WendrelPortrait* p : all_of<WendrelPortrait>(hub))
        if (p->parent() && p->parent()->name() == "Game3")
            host_shown = p->outfit().value("original", json::object()).value("robe", -1) == 12;
    // The game names its host "ann" and carries no outfit. Robe 12 can only come from the online
    // entry for "Ann".
    EXPECT_TRUE(host_shown) << "the host's portrait, found ignoring case";
}

TEST_F(MenuPortraitsTest, TheProfileCardFramesItsPlayersPortrait) {
    ProfileCard card(lobby);
    card.update_profile({{"name", "Ann"}, {"rating", 2100}, {"games", 50}, {"outfit", {{"original", {{"robe", 3}}}}}});
    ASSERT_NE(card.portrait(), nullptr);
    EXPECT_EQ(card.portrait()->outfit()["original"]["robe"], 3);
    EXPECT_EQ(card.portrait()->league(), League::of(2100, 50));
    // This profile has no rating and a number for its outfit. Nothing of Ann's may stay behind:
    // the outfit goes back to the default and the league to that of an empty profile.
    card.update_profile({{"name", "Bob"}, {"outfit", 7}});
    EXPECT_EQ(card.portrait()->outfit().value("original", json::object()), json::object());
    EXPECT_EQ(card.portrait()->league(), League::of_profile(json::object()));
}

TEST(MenuPortraits, APresenceEntryIsFoundIgnoringCase) {
    const std::vector<json> online = {{{"name", "Ann"}, {"rating", 1600}}, {{"name", "Cy"}}};
    EXPECT_EQ(HubLists::presence_of(online, "ANN")["rating"], 1600);
    // A name that is not online gives an empty result, so callers can read fields with defaults
    // and need no separate check.
    EXPECT_TRUE(HubLists::presence_of(online, "Dee").empty());
    EXPECT_TRUE(HubLists::presence_of(online, "").empty());
}

TEST(WaitingRoomFigures, PlayersSeatsShowTheirStandingWendrelsAndBotsNone) {
    test::LockstepRig net{2};
    LobbyClient lobby;
    MapRegistry registry;
    WaitingRoom room(*net.links[0], lobby, registry);
    MultiplayerManager& host = *net.links[0];
    ASSERT_EQ(host.connected_players.size(), 2u);
    // The guest's roster entry wears robe 9; the host's holds something unreadable.
    const int64_t guest = std::prev(host.connected_players.end())->first;
    // The roster is ordered by id with the host first, so begin() is the host and the last entry
    // the guest. The size check above makes sure they are two different entries.
    host.connected_players[guest]["outfit"] = {{"original", {{"robe", 9}}}};
    host.connected_players.begin()->second["outfit"] = "robe";
    // Three seats with one bot leave two for the players in the roster.
    ASSERT_TRUE(room.apply_options({{"players", 3}, {"online_bots", {1}}}));
    // Made last, as it reads the outfits and seats while being built and no frame is run
    // afterwards.
    WaitingRoomView view(room);
    std::vector<int> robes;
    for (OriginalFigure* f : view.figures()) {
        EXPECT_TRUE(f->standing);
        robes.push_back(f->parts().robe_index);
    }
    ASSERT_EQ(robes.size(), 2u) << "two players, the bot stands no figure";
    // Searched for instead of indexed, so the test does not depend on the order of the seats.
    EXPECT_NE(std::find(robes.begin(), robes.end(), 9), robes.end());
    // The player with the unreadable outfit still gets a portrait; the bot's seat has none.
    EXPECT_EQ(all_of<WendrelPortrait>(view).size(), 2u);
}

}  // namespace qel
