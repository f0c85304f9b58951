/*
 * Checks how achievements vouched for by a lobby or kept on disk decide which outfit pieces a
 * player may wear. Vouched ids are turned into an earned set, joining outfits are cleaned against
 * it, and a login writes the set to the settings file for later use. The last test runs the
 * cleaning inside a host and guest joined by an in-memory hub. The links work through static hooks
 * and a shared lobby client, so the tests put these back when done.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "net/MultiplayerManager.h"
#include "online/LobbyClient.h"
#include "platform/net/LoopbackPeer.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "progression/OutfitUnlocks.h"
#include "progression/WardrobeLinks.h"

namespace qel {
namespace {

using nlohmann::json;

TEST(WardrobeLinks, VouchedIdsBecomeAnEarnedSet) {
    // Only short strings of digits count: the number 5, "x1", the empty string and the ten-digit
    // id are dropped one by one without spoiling the rest.
    EXPECT_EQ(WardrobeLinks::earned_from_vouched({{"ach", {"0", "12", 5, "x1", "", "1234567890"}}}),
              (json{{"0", true}, {"12", true}}));
    for (const json& bad : {json(nullptr), json::array(), json{{"ach", "0"}}, json{{"ach", {{"0", true}}}}})
        EXPECT_EQ(WardrobeLinks::earned_from_vouched(bad), json::object()) << bad.dump();
}

TEST(WardrobeLinks, JoiningOutfitsAreCleanedWithTheVouchedIdentity) {
    const json parts = {{"robe", 12}, {"hat", 76}, {"earring", 15}};
    // A direct game vouches nothing: every earned piece falls back.
    EXPECT_EQ(WardrobeLinks::clean_joining(parts, json::object()), (json{{"robe", 0}, {"hat", -1}, {"earring", -1}}));
    EXPECT_EQ(WardrobeLinks::clean_joining(parts, {{"user", "a"}, {"role", ""}, {"ach", {"0", "5"}}}),
              (json{{"robe", 12}, {"hat", -1}, {"earring", 15}}));
    // A staff role keeps the whole outfit even with no achievements vouched.
    EXPECT_EQ(WardrobeLinks::clean_joining(parts, {{"user", "a"}, {"role", "mod"}, {"ach", json::array()}}), parts);
}

TEST(WardrobeLinks, ALoginKeepsTheEarnedSetForOfflineUse) {
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "progression" / "links_login";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    UserPaths::set_user_dir(dir);
    // Must come before the signals are emitted, since it connects the links that listen to them.
    WardrobeLinks::install();
    LobbyClient& lobby = LobbyClient::instance();
    lobby.achievements = {{"7", "2026-12-31"}};
    // Emitting the signal runs the handlers without a real login, so the client still counts as
    // logged out further down.
    lobby.logged_in.emit();
    ConfigFile cfg;
    ASSERT_TRUE(cfg.load(dir / "settings.cfg"));
    EXPECT_EQ(cfg.get_json("account", "earned"), (json{{"7", "2026-12-31"}}));
    lobby.achievements["8"] = "2026-12-31";
    lobby.achievement_unlocked.emit(8, "2026-12-31");
    ASSERT_TRUE(cfg.load(dir / "settings.cfg"));
    // The kept set holds the old entry as well as the new one.
    EXPECT_EQ(cfg.get_json("account", "earned").size(), 2u);
    // Not logged in: the kept copy answers.
    EXPECT_TRUE(OutfitUnlocks::local_unlocked("hat", 49));   // needs 7
    EXPECT_FALSE(OutfitUnlocks::local_unlocked("hat", 55));  // needs 10
    OutfitUnlocks::set_local_lobby({});
    UserPaths::set_user_dir({});
    // The lobby client is a singleton, so its achievements would otherwise reach later tests.
    lobby.achievements = json::object();
    std::filesystem::remove_all(dir);
}

TEST(WardrobeLinks, TheHostCleansAJoiningPeersOutfitInADirectGame) {
    MultiplayerManager::joining_outfit_cleaner() = &WardrobeLinks::clean_joining;
    auto hub = LoopbackHub::create();
    MultiplayerManager host, guest;
    host.start(hub->make_peer());
    guest.local_outfit = {{"original", {{"robe", 12}, {"hat", 42}, {"head", 3}}}, {"primary_color", "ff0000"}};
    guest.start(hub->make_peer());
    // The guest joins as peer 2. The limit of 40 rounds makes a failed join end in a failed test
    // instead of a hang.
    for (int i = 0; i < 40 && !host.connected_players.count(2); ++i) {
        host.poll();
        guest.poll();
    }
    // Cleared before the assertion, which returns from the test on failure and would leave the
    // static hook set.
    MultiplayerManager::joining_outfit_cleaner() = nullptr;
    ASSERT_TRUE(host.connected_players.count(2));
    const json parts = host.connected_players[2]["outfit"]["original"];
    EXPECT_EQ(parts["robe"], 0);
    EXPECT_EQ(parts["hat"], -1);
    EXPECT_EQ(parts["head"], 3);
}

}  // namespace
}  // namespace qel
