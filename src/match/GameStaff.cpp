#include "match/Game.h"

#include <string>

#include "match/GameSettings.h"
#include "platform/os/Env.h"

namespace qel {

namespace {
bool staff_role(const nlohmann::json& account) {
    if (!account.is_object() || !account.contains("role") || !account["role"].is_string()) return false;
    const std::string role = account["role"].get<std::string>();
    return role == "mod" || role == "admin" || role == "dev";
}
}  // namespace

bool Game::is_staff(int seat) const {
    if (seat < 0 || seat >= seat_count()) return false;
    // The sandbox's practice dummy is seat 1.
    if (seat == 1 && GameSettings::flag_of(_setup.settings, "sandbox", false)) return false;
    // Frozen at the first turn (or from the record), so replays and watchers
    // see the staff seats of the match they follow.
    if (!_state.staff_flags.empty())
        return seat < static_cast<int>(_state.staff_flags.size()) && _state.staff_flags[static_cast<size_t>(seat)];
    const bool switch_on = _ports.staff_switch_on && _ports.staff_switch_on();
    if (Env::DEVELOPER && Env::dev_get("QEL_STAFF") == "1") return switch_on;
    if (online()) return _vouched_staff(seat);
    return switch_on && _ports.lobby_staff && _ports.lobby_staff();
}

int64_t Game::seat_peer(int seat) const { return _seating.peer_of(seat); }

std::string Game::seat_roster_name(int seat) const {
    const int64_t peer = seat_peer(seat);
    if (peer < 0 || !_ports.connection) return "";
    const nlohmann::json roster = _ports.connection->roster();
    if (!roster.is_array()) return "";
    for (const auto& r : roster)
        if (r.is_object() && GameSettings::int_of(r, "peer", -1) == peer && r.contains("name") && r["name"].is_string())
            return r["name"].get<std::string>();
    return "";
}

bool Game::_vouched_staff(int seat) const {
    // Only the lobby's relay vouches for accounts; a direct connection has none.
    if (!_ports.connection) return false;
    const int64_t peer = seat_peer(seat);
    const nlohmann::json accounts = _ports.connection->vouched_accounts();
    const std::string key = std::to_string(peer);
    if (!accounts.is_object() || !accounts.contains(key) || !staff_role(accounts[key])) return false;
    // The peer's own wish for the staff form, on when it said nothing.
    const nlohmann::json roster = _ports.connection->roster();
    if (roster.is_array())
        for (const auto& r : roster)
            if (r.is_object() && GameSettings::int_of(r, "peer", 0) == peer && r.contains("arcane") &&
                r["arcane"].is_boolean())
                return r["arcane"].get<bool>();
    return true;
}

}  // namespace qel
