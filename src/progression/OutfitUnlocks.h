#pragma once
// Which classic outfit pieces a player may wear. A piece needs nothing, one
// earned achievement, or a staff role. The newer pieces' table is asked
// first, then the classic rule (built once). The local_ operations answer for
// the person at this device: the lobby's live earned set while logged in,
// else the copy the last login left in "settings.cfg" [account] earned.
//
// Pieces are cosmetic, so nothing here touches a match rule; the host uses
// clean() with what the relay vouches for each joining peer.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel {

class OutfitUnlocks {
public:
    static constexpr int ANY = -1;
    static constexpr int STAFF = -2;
    static constexpr std::string_view SETTINGS_FILE = "settings.cfg";
    static constexpr std::string_view SECTION = "account";
    static constexpr std::string_view EARNED_KEY = "earned";

    using PartTable = std::map<std::string, std::map<int, int>, std::less<>>;
    // The newer pieces, asked before the classic rule.
    static const PartTable& OURS();

    static int requirement(std::string_view part, int index);
    static bool role_sees_all(std::string_view role);
    static bool unlocked(std::string_view part, int index, const nlohmann::json& earned, std::string_view role);
    // A copy of the part map with every locked piece set to its part's
    // default; values that are not whole numbers of 0 or more are copied.
    static nlohmann::json clean(const nlohmann::json& original, const nlohmann::json& earned, std::string_view role);
    // The fallback of a locked piece.
    static int default_of(std::string_view part);
    // The catalogue's name of an achievement, "?" when unknown.
    static std::string achievement_name(int id);

    static std::string local_role();
    static nlohmann::json local_earned();
    // Keeps the account's earned set for offline use; a failed write logs a line.
    static void remember_earned(const nlohmann::json& earned);
    static bool local_unlocked(std::string_view part, int index);
    static nlohmann::json local_clean(const nlohmann::json& original);

    // The lobby connection as the local player sees it. Unset (a headless
    // tool, or nothing linked in): not logged in.
    struct LocalLobby {
        std::function<bool()> logged_in;
        std::function<std::string()> role;
        std::function<nlohmann::json()> earned;
    };
    static void set_local_lobby(LocalLobby lobby);

    // Every piece that carries a requirement, by part (tests and the editor).
    static const PartTable& classic();

private:
    static LocalLobby& _lobby();
};

}  // namespace qel
