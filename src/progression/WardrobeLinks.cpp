/*
 * Connects the lobby's login, role and achievements to the outfit unlock rules, for both the local
 * player and players who join. install registers the callbacks, which read the lobby when they are
 * called, so a later login or role change is seen without installing again.
 */
#include "progression/WardrobeLinks.h"

#include <algorithm>

#include "net/MultiplayerManager.h"
#include "online/LobbyClient.h"
#include "progression/OutfitUnlocks.h"
#include "units/Outfit.h"

namespace qel {

namespace {

// Nine digits at most keeps the number within a 32-bit int. "42" passes; "", "-1" and "4a" do not.
bool decimal_id(const std::string& s) {
    return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Another part of the client may have its own source already.
bool lobby_outfit_set() { return static_cast<bool>(LobbyClient::instance().outfit_source); }

}  // namespace

nlohmann::json WardrobeLinks::earned_from_vouched(const nlohmann::json& vouched) {
    nlohmann::json earned = nlohmann::json::object();
    if (!vouched.is_object() || !vouched.contains("ach") || !vouched["ach"].is_array()) return earned;
    size_t seen = 0;
    for (const nlohmann::json& id : vouched["ach"]) {
        // Refused entries count towards the limit too, so a long list of bad ids can't prolong the
        // loop.
        if (++seen > MAX_VOUCHED) break;
        if (id.is_string() && decimal_id(id.get<std::string>())) earned[id.get<std::string>()] = true;
    }
    return earned;
}

// A missing or non-string role becomes an empty one, and malformed achievements count as none
// earned.
nlohmann::json WardrobeLinks::clean_joining(const nlohmann::json& original, const nlohmann::json& vouched) {
    const std::string role = vouched.is_object() && vouched.contains("role") && vouched["role"].is_string()
                                 ? vouched["role"].get<std::string>()
                                 : std::string();
    return OutfitUnlocks::clean(original, earned_from_vouched(vouched), role);
}

void WardrobeLinks::install() {
    OutfitUnlocks::set_local_lobby({[] { return LobbyClient::instance().is_logged_in(); },
                                    [] { return LobbyClient::instance().role; },
                                    [] { return LobbyClient::instance().achievements; }});
    Outfit::set_local_clean([](const nlohmann::json& original) { return OutfitUnlocks::local_clean(original); });
    MultiplayerManager::joining_outfit_cleaner() = &WardrobeLinks::clean_joining;
    // A source that is already set is kept, including the one from an earlier install.
    if (!lobby_outfit_set()) {
        LobbyClient::instance().outfit_source = [] {
            const nlohmann::json data = Outfit::latest_character_data();
            // find on JSON that is not an object returns end, so missing or odd data leads to the
            // new player outfit.
            const auto outfit = data.find("outfit");
            return outfit != data.end() && outfit->is_object() ? Outfit::network_dict(*outfit)
                                                               : Outfit::new_player_dict();
        };
    }
    // The setters above can be repeated, but connecting again would add a second handler for each
    // signal.
    static bool connected = false;
    if (connected) return;
    connected = true;
    LobbyClient& lobby = LobbyClient::instance();
    lobby.logged_in.connect([] { OutfitUnlocks::remember_earned(LobbyClient::instance().achievements); });
    lobby.achievement_unlocked.connect(
        [](int, const std::string&) { OutfitUnlocks::remember_earned(LobbyClient::instance().achievements); });
}

}  // namespace qel
