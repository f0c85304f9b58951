/*
 * Answers who sits in a seat: the name to show, whether a computer plays it, which peer holds it
 * and whether it has staff standing. Staff standing comes from the flags frozen in the match state
 * once they exist. Until then it is worked out live, online by joining the relay's account role
 * with the peer's own roster entry.
 */
#include "match/SeatIdentity.h"

#include <string>

#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/os/Env.h"

namespace qel {

namespace {
// The match is exact and case-sensitive, and a missing or non-text role counts as no staff.
bool staff_role(const nlohmann::json& account) {
    if (!account.is_object() || !account.contains("role") || !account["role"].is_string()) return false;
    const std::string role = account["role"].get<std::string>();
    return role == "mod" || role == "admin" || role == "dev";
}
}  // namespace

// The seat is counted from one in the fallback, so seat 0 reads "Player 1".
std::string SeatIdentity::player_name(int seat) const {
    if (const Player* p = _game.player(seat); p && !p->display_name.empty()) return p->display_name;
    if (is_bot(seat)) return "Bot Player";
    return "Player " + std::to_string(seat + 1);
}

// Either source is enough: the seating's list, or a player object attached to the seat. An
// attached entry holding null doesn't count.
bool SeatIdentity::is_bot(int seat) const {
    if (_game.seating().bot_seat(seat)) return true;
    for (const auto& [s, bot] : _game.ports().seat_players)
        if (s == seat && bot) return true;
    return false;
}

bool SeatIdentity::is_staff(int seat) const {
    if (seat < 0 || seat >= _game.seat_count()) return false;
    // The sandbox's practice dummy is seat 1.
    if (seat == 1 && GameSettings::flag_of(_game.setup().settings, "sandbox", false)) return false;
    // Frozen at the first turn (or from the record), so replays and watchers
    // see the staff seats of the match they follow.
    const std::vector<bool>& flags = _game.state().staff_flags;
    // Once flags exist they alone decide, and a seat beyond their end is not staff.
    if (!flags.empty()) return seat < static_cast<int>(flags.size()) && flags[static_cast<size_t>(seat)];
    const MatchPorts& ports = _game.ports();
    const bool switch_on = ports.staff_switch_on && ports.staff_switch_on();
    if (Env::DEVELOPER && Env::dev_get("QEL_STAFF") == "1") return switch_on;
    // The local staff switch is not applied online, where the seat may be another person's.
    if (_game.online()) return vouched_staff(seat);
    return switch_on && ports.lobby_staff && ports.lobby_staff();
}

int64_t SeatIdentity::seat_peer(int seat) const { return _game.seating().peer_of(seat); }

std::string SeatIdentity::seat_roster_name(int seat) const {
    const int64_t peer = seat_peer(seat);
    const MatchPorts& ports = _game.ports();
    // Negative peers leave here, so they can't match roster rows without a "peer", which read as
    // -1 below.
    if (peer < 0 || !ports.connection) return "";
    const nlohmann::json roster = ports.connection->roster();
    if (!roster.is_array()) return "";
    for (const auto& r : roster)
        if (r.is_object() && GameSettings::int_of(r, "peer", -1) == peer && r.contains("name") && r["name"].is_string())
            return r["name"].get<std::string>();
    return "";
}

bool SeatIdentity::vouched_staff(int seat) const {
    // Only the lobby's relay vouches for accounts; a direct connection has none.
    const MatchPorts& ports = _game.ports();
    if (!ports.connection) return false;
    const int64_t peer = seat_peer(seat);
    const nlohmann::json accounts = ports.connection->vouched_accounts();
    // Accounts are keyed by the peer number as text, so peer 7 is looked up as "7".
    const std::string key = std::to_string(peer);
    if (!accounts.is_object() || !accounts.contains(key) || !staff_role(accounts[key])) return false;
    // The peer's own wish for the staff form, on when it said nothing.
    const nlohmann::json roster = ports.connection->roster();
    // The wish can only take the standing away: the role was checked above, so "arcane" set to
    // true does not make anyone staff.
    if (roster.is_array())
        for (const auto& r : roster)
            if (r.is_object() && GameSettings::int_of(r, "peer", 0) == peer && r.contains("arcane") &&
                r["arcane"].is_boolean())
                return r["arcane"].get<bool>();
    return true;
}

}  // namespace qel
