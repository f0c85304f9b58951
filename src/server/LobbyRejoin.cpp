/*
 * Keeps a seat for a player who drops out of a game under way, until the player takes it back,
 * declines it, runs out of time, or the game ends. Entries live in one map keyed by lower-case
 * account name, so a player has at most one, and a returning connection is recognised by name, not
 * by id. For a ranked match that is still live, declining or running out of time forfeits it to
 * the opponent.
 */
#include "server/LobbyRejoin.h"

#include <cmath>

#include "platform/log/Log.h"
#include "server/Client.h"
#include "server/LobbyClock.h"
#include "server/LobbyGames.h"
#include "server/LobbyRanked.h"
#include "server/LobbyServer.h"
#include "server/LobbyText.h"
#include "server/RelayRooms.h"

namespace qel {

using nlohmann::json;

LobbyRejoin::LobbyRejoin(LobbyServer& server) : _server(server) {}

// Ranked matches are asked first; their numbers start at 1, so a positive answer is one. Listings
// are looked up by the room number itself.
int64_t LobbyRejoin::room_under_way(int64_t room) {
    if (!_server.rooms().exists(room)) return -1;
    int64_t ranked = _server.ranked().match_using_room(room);
    if (ranked > 0) return ranked;
    const json* listing = _server.games().listing_of(static_cast<uint64_t>(room));
    if (listing && listing->value("status", "") == "playing") return NOT_RANKED;
    return -1;
}

// Must run while c.room is still set and the room still stands, so callers note the drop before
// leaving the room. A newer drop overwrites an older entry of the same name.
bool LobbyRejoin::note_away(Client& c) {
    if (!c.logged_in() || c.room == 0 || c.pid == 1) return false;
    int64_t match = room_under_way(c.room);
    if (match == -1) return false;
    _away[LobbyText::lower(c.user)] = {c.room, LobbyClock::unix_now(), match};
    Log::info(c.user, " dropped from a game under way (room ", c.room, "): may rejoin for ", _server.config().rejoin_seconds, "s");
    return true;
}

void LobbyRejoin::offer(Client& c) {
    std::string me = LobbyText::lower(c.user);
    auto it = _away.find(me);
    if (it == _away.end()) return;
    const Away away = it->second;
    if (room_under_way(away.room) == -1) {
        _away.erase(it);
        return;
    }
    std::string title = "your game";
    std::string map;
    bool ranked = away.match > 0;
    if (LobbyRanked::Match* m = ranked ? _server.ranked().match(away.match) : nullptr) {
        title = m->host_name + " vs " + m->join_name;
        map = m->map;
    } else if (const json* listing = _server.games().listing_of(static_cast<uint64_t>(away.room))) {
        title = listing->value("title", title);
        map = listing->value("map", "");
    }
    // With 180 seconds allowed and a drop 42.5 seconds ago, 137.5 remain and the client is told
    // 137. Past the limit it is told 0, as watch() may not have removed the entry yet.
    double left = _server.config().rejoin_seconds - (LobbyClock::unix_now() - away.at);
    _server.send(c, {{"t", "rejoin_offer"},
                     {"room", away.room},
                     {"title", title},
                     {"ranked", ranked},
                     {"map", map},
                     {"left", static_cast<int64_t>(std::max(0.0, std::floor(left)))}});
}

std::optional<LobbyRejoin::Away> LobbyRejoin::take(const Client& c, int64_t room) {
    auto it = _away.find(LobbyText::lower(c.user));
    if (it == _away.end() || it->second.room != room) return std::nullopt;
    Away away = it->second;
    _away.erase(it);
    return away;
}

// Keeps the old drop time, so a failed attempt to join does not restart the rejoin time.
void LobbyRejoin::put_back(const Client& c, const Away& away) {
    _away[LobbyText::lower(c.user)] = away;
}

bool LobbyRejoin::is_away(const std::string& lower_name, int64_t match) const {
    auto it = _away.find(lower_name);
    return it != _away.end() && it->second.match == match;
}

// The match remembers connection ids, and a returning player has a new one, so the seat is found
// by name and pointed at it.
void LobbyRejoin::came_back(Client& c, const Away& away) {
    if (away.match > 0) {
        if (LobbyRanked::Match* m = _server.ranked().match(away.match)) {
            std::string me = LobbyText::lower(c.user);
            std::string other_name;
            uint64_t other_conn = 0;
            if (LobbyText::lower(m->host_name) == me) {
                m->host = c.id;
                other_name = m->join_name;
                other_conn = m->join;
            } else if (LobbyText::lower(m->join_name) == me) {
                m->join = c.id;
                other_name = m->host_name;
                other_conn = m->host;
            }
            Client* other = _server.find_client(other_conn);
            // The stored id may belong to a connection that has since changed its user, so the
            // name is compared too.
            if (other && LobbyText::lower(other->user) == LobbyText::lower(other_name))
                _server.notice(*other, c.user + " is back.");
        }
    }
    Log::info(c.user, " rejoined room ", away.room);
}

void LobbyRejoin::on_decline(Client& c) {
    std::string me = LobbyText::lower(c.user);
    auto it = _away.find(me);
    if (it == _away.end()) return;
    Away away = it->second;
    _away.erase(it);
    _forfeit(me, away);
}

void LobbyRejoin::_forfeit(const std::string& lower_name, const Away& away) {
    if (away.match <= 0) return;
    LobbyRanked::Match* m = _server.ranked().match(away.match);
    // A match already settled, or one that did not go live, has nothing to forfeit.
    if (!m || !m->live || m->reported) return;
    bool was_host = LobbyText::lower(m->host_name) == lower_name;
    std::string winner = was_host ? m->join_name : m->host_name;
    _server.ranked().forfeit(away.match, winner, "Your opponent did not come back. You win by forfeit.");
}

// Expired entries leave the map first and are forfeited after the loop, so settling a match cannot
// disturb the iteration.
void LobbyRejoin::watch() {
    double now = LobbyClock::unix_now();
    std::vector<std::pair<std::string, Away>> expired;
    for (auto it = _away.begin(); it != _away.end();) {
        if (now - it->second.at > _server.config().rejoin_seconds) {
            expired.push_back(*it);
            it = _away.erase(it);
        } else if (room_under_way(it->second.room) == -1) {
            it = _away.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [name, away] : expired) _forfeit(name, away);
}

}  // namespace qel
