/*
 * Keeps the list of games, one per host connection, and decides who learns how to reach them.
 * Hosting, updating and closing change _listings and mark the list as changed; flush_broadcast
 * later sends it once. Private games appear there without address, port or relay, which
 * _grant_access hands out after a right password, an accepted request or a permitted wish to
 * watch. Grants are kept on the client under the listing's number, so they no longer fit once the
 * host opens a new one. Match processes host listings too, marked "server".
 */
#include "server/LobbyGames.h"

#include <algorithm>
#include <cmath>

#include "platform/crypto/Crypto.h"
#include "platform/log/Log.h"
#include "server/Client.h"
#include "server/LobbyAccounts.h"
#include "server/LobbyAddress.h"
#include "server/LobbyClock.h"
#include "server/LobbyJson.h"
#include "server/LobbyRanked.h"
#include "server/LobbyServer.h"
#include "server/LobbySocial.h"
#include "server/LobbyText.h"
#include "server/RelayRooms.h"

namespace qel {

using nlohmann::json;

namespace {

// An absent key gives def, while a present one goes through flag_of, so a sent false can override
// a default of true, as with "spectate".
bool flag_or(const json& msg, const char* key, bool def) {
    return msg.is_object() && msg.contains(key) ? LobbyJson::flag_of(msg, key) : def;
}

}  // namespace

LobbyGames::LobbyGames(LobbyServer& server) : _server(server) {}

// Hosting and joining must both come through here, since only the hashes are compared; the same
// cut on both sides lets a long password still match itself.
std::string LobbyGames::game_key(const std::string& password) {
    return Crypto::sha256_hex(LobbyText::first(password, 32));
}

const json* LobbyGames::listing_of(uint64_t host) const {
    auto it = _listings.find(host);
    return it == _listings.end() ? nullptr : &it->second.fields;
}

bool LobbyGames::is_private(uint64_t host) const {
    auto it = _listings.find(host);
    return it != _listings.end() && it->second.fields.value("private", false);
}

bool LobbyGames::granted(const Client& c, uint64_t host) const {
    const json* listing = listing_of(host);
    // Looked up by number, not by host: a client let into game 7 is not thereby let into game 8
    // that the same host opens next.
    return listing && c.granted.count(std::to_string(listing->value("id", int64_t(0))));
}

bool LobbyGames::watch_granted(const Client& c, uint64_t host) const {
    const json* listing = listing_of(host);
    return listing && c.watch_granted.count(std::to_string(listing->value("id", int64_t(0))));
}

bool LobbyGames::is_playing(uint64_t host) const {
    const json* listing = listing_of(host);
    return listing && listing->value("status", "") == "playing";
}

bool LobbyGames::remove_listing(uint64_t host) {
    return _listings.erase(host) != 0;
}

LobbyGames::Listing* LobbyGames::_find_by_number(int64_t number, uint64_t* host) {
    for (auto& [id, listing] : _listings) {
        if (listing.fields.value("id", int64_t(0)) == number) {
            *host = id;
            return &listing;
        }
    }
    return nullptr;
}

// The listing's room is its host's while the host is peer 1 of one.
json LobbyGames::_with_live_relay(uint64_t host, const json& fields) const {
    json out = fields;
    int64_t relay = 0;
    // Worked out at each use instead of stored, so a host entering or leaving a room needs no
    // listing update; 0 means there is no such room.
    if (const Client* c = _server.find_client(host); c && c->pid == 1 && _server.rooms().exists(c->room)) relay = c->room;
    out["relay"] = relay;
    return out;
}

void LobbyGames::on_host_game(Client& c, const json& msg) {
    std::string title = LobbyText::first(LobbyText::strip(LobbyJson::text_of(msg, "title")), 40);
    if (title.empty()) title = c.user + "'s game";
    std::string password = LobbyJson::text_of(msg, "password");
    // Private needs both: with the flag set but no password, the game is listed as public.
    bool is_private = LobbyJson::flag_of(msg, "private") && !password.empty();
    auto number = [&](const char* key, int64_t def, int64_t lo, int64_t hi) {
        auto it = msg.find(key);
        // An absent key gives def without clamping, so def itself has to lie between lo and hi.
        return it == msg.end() ? def : LobbyJson::clamp_number(*it, def, lo, hi);
    };
    Listing listing;
    listing.fields = {{"id", _next_number++},
                      {"title", title},
                      {"host", c.user},
                      {"map", LobbyText::first(LobbyJson::text_of(msg, "map"), 40)},
                      {"players", number("players", 1, 1, 8)},
                      {"max", number("max", 2, 2, 8)},
                      {"ip", _server.game_address(c.ip)},
                      {"port", number("port", 7777, 1024, 65535)},
                      {"status", "open"},
                      {"relay", 0},
                      {"private", is_private},
                      {"spectate", flag_or(msg, "spectate", true)},
                      {"teams", flag_or(msg, "teams", false)},
                      {"order", LobbyClock::unix_now()},
                      {"build", c.build}};
    listing.key = is_private ? game_key(password) : std::string();
    // A host has one listing: hosting again replaces the old one, with its key, play count and
    // password lock, under a new number.
    _listings[c.id] = std::move(listing);
    broadcast_games();
    _server.social().broadcast_online();
}

void LobbyGames::on_update_game(Client& c, const json& msg) {
    auto it = _listings.find(c.id);
    if (it == _listings.end()) return;
    json& f = it->second.fields;
    // max comes before players, which takes it as its upper bound: with max 4 in the message,
    // players is bounded by 4 and not by the previous max.
    if (auto v = msg.find("max"); v != msg.end()) f["max"] = LobbyJson::clamp_number(*v, 2, 2, 8);
    // An empty title is ignored, as an empty map is below, so an update cannot blank either.
    if (std::string title = LobbyText::first(LobbyText::strip(LobbyJson::text_of(msg, "title")), 40); !title.empty())
        f["title"] = title;
    if (auto v = msg.find("players"); v != msg.end())
        f["players"] = LobbyJson::clamp_number(*v, 1, 1, f.value("max", int64_t(2)));
    if (std::string status = LobbyJson::text_of(msg, "status"); status == "open" || status == "playing") {
        // Counts starts, not messages: open, playing, playing, open, playing adds 2.
        if (status == "playing" && f.value("status", "") != "playing") ++it->second.plays;
        f["status"] = status;
    }
    if (std::string map = LobbyText::first(LobbyJson::text_of(msg, "map"), 40); !map.empty()) f["map"] = map;
    if (msg.contains("teams")) f["teams"] = LobbyJson::flag_of(msg, "teams");
    broadcast_games();
}

void LobbyGames::on_close_game(Client& c) {
    if (remove_listing(c.id)) {
        broadcast_games();
        _server.social().broadcast_online();
    }
}

// The listing must exist, since _listings[host] would add an empty one; both callers look it up
// first. This reply is where a private game's address and relay reach a player.
void LobbyGames::_grant_access(Client& c, uint64_t host, bool watch) {
    json fields = _with_live_relay(host, _listings[host].fields);
    std::string number = std::to_string(fields.value("id", int64_t(0)));
    // A grant to watch goes into its own set, so it does not make granted() true.
    if (watch) c.watch_granted.insert(number);
    else c.granted.insert(number);
    _server.send(c, {{"t", "game_access"},
                     {"id", fields["id"]},
                     {"watch", watch},
                     {"ip", fields["ip"]},
                     {"port", fields["port"]},
                     {"relay", fields["relay"]}});
}

namespace {

// Keeps the times younger than window; true when at least limit remain.
bool over(std::vector<double>& times, double now, double window, size_t limit) {
    // With window 60 and now 100, a time of 40 is dropped and one of 41 stays.
    times.erase(std::remove_if(times.begin(), times.end(), [&](double t) { return now - t >= window; }), times.end());
    return times.size() >= limit;
}

}  // namespace

// Returns the text to refuse with, or an empty string when the password may be checked. It records
// no try itself; _count_wrong_password does that after a mismatch.
std::string LobbyGames::_password_refusal(Client& c, Listing& listing, double now) {
    // A locked listing refuses before any password is compared, so even the right one does not
    // help until the lock ends.
    if (listing.locked_until > now) return "That game takes no passwords for a while. Ask the host to let you in.";
    bool limited = over(c.pw_tries, now, TRIES_WINDOW, PASSWORD_TRIES);
    // find rather than [] keeps accounts without wrong tries out of the table. over stands left of
    // || so that it runs, and drops old times, even when limited is already true.
    if (auto it = _tries_by_account.find(LobbyText::lower(c.user)); it != _tries_by_account.end())
        limited = over(it->second, now, TRIES_WINDOW, PASSWORD_TRIES) || limited;
    if (auto it = _tries_by_address.find(LobbyAddress::key(c.ip)); it != _tries_by_address.end())
        limited = over(it->second, now, TRIES_WINDOW, PASSWORD_TRIES) || limited;
    return limited ? "Too many tries. Wait a minute." : "";
}

void LobbyGames::_count_wrong_password(Client& c, uint64_t host, Listing& listing, double now) {
    c.pw_tries.push_back(now);
    _tries_by_account[LobbyText::lower(c.user)].push_back(now);
    _tries_by_address[LobbyAddress::key(c.ip)].push_back(now);
    // Old entries of others go here, so the tables stay as small as the window.
    for (auto* table : {&_tries_by_account, &_tries_by_address}) {
        for (auto it = table->begin(); it != table->end();) {
            // Called for its pruning alone; the result is not used. The tries added above have age
            // zero and stay.
            over(it->second, now, TRIES_WINDOW, 1);
            it = it->second.empty() ? table->erase(it) : std::next(it);
        }
    }
    // At least 1, so a setting of 0 locks on the first wrong password.
    int ceiling = std::max(1, _server.config().game_password_ceiling);
    if (++listing.wrong < ceiling) return;
    // The count starts afresh: with the default of 20, it takes 20 more wrong ones to lock the
    // game again. Right passwords in between do not lower it.
    listing.wrong = 0;
    double lock = _server.config().game_password_lock_seconds;
    listing.locked_until = now + lock;
    Log::warn("LOBBY ", "game ", listing.fields.value("id", int64_t(0)), " of ", listing.fields.value("host", ""),
              ": ", ceiling, " wrong passwords; no passwords taken for ", static_cast<int64_t>(lock), " s");
    if (Client* owner = _server.find_client(host); owner && owner->logged_in()) {
        // Rounded up so the host is not told too short a time: 300 seconds gives 5 minutes, 90
        // gives 2, and anything under a minute gives 1.
        int64_t minutes = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(lock / 60.0)));
        _server.notice(*owner, "Your game had " + std::to_string(ceiling) +
                                   " wrong passwords. It takes none for " + std::to_string(minutes) +
                                   (minutes == 1 ? " minute." : " minutes."));
    }
}

void LobbyGames::on_join_private(Client& c, const json& msg) {
    uint64_t host = 0;
    Listing* listing = _find_by_number(LobbyJson::int_of(msg, "id"), &host);
    if (!listing) return _server.error(c, "That game is no longer there.");
    bool watch = LobbyJson::flag_of(msg, "watch");
    if (listing->fields.value("private", false)) {
        if (watch) {
            // Watching asks for no password, but the listing must allow spectators and be playing.
            if (!listing->fields.value("spectate", true) || listing->fields.value("status", "") != "playing")
                return _server.error(c, "That game is private.");
        } else {
            double now = LobbyClock::unix_now();
            if (std::string refusal = _password_refusal(c, *listing, now); !refusal.empty())
                return _server.error(c, refusal);
            std::string sent = game_key(LobbyJson::text_of(msg, "password"));
            // Takes the same time wherever the keys differ, so the delay does not tell how much
            // matched.
            if (!Crypto::constant_time_equal(sent, listing->key)) {
                _count_wrong_password(c, host, *listing, now);
                return _server.error(c, "Wrong password.");
            }
        }
    }
    _grant_access(c, host, watch);
}

void LobbyGames::on_ask_join(Client& c, const json& msg) {
    uint64_t host = 0;
    Listing* listing = _find_by_number(LobbyJson::int_of(msg, "id"), &host);
    if (!listing) return _server.error(c, "That game is no longer there.");
    if (!listing->fields.value("private", false) || listing->fields.value("status", "") != "open")
        return _server.error(c, "That game is not taking players.");
    double now = LobbyClock::unix_now();
    // One gap covers all games: asking for one holds back a request for another, until ASK_GAP has
    // passed or the first is answered.
    if (auto it = _asks.find(c.id); it != _asks.end() && now - it->second.at < ASK_GAP)
        return _server.error(c, "You have already asked - wait for an answer.");
    std::vector<Client*> deciders = _deciders(host);
    if (deciders.empty()) return _server.error(c, "Nobody is there to let you in.");
    // Recorded only once someone can decide, so asking in vain costs no wait. Each asker has one
    // entry; a later ask replaces it, and the earlier game's host can then no longer answer.
    _asks[c.id] = {host, now};
    for (Client* decider : deciders) {
        _server.send(*decider,
                     {{"t", "join_request"}, {"game", listing->fields["id"]}, {"user", c.user}, {"from", c.id}});
    }
}

// The host of a listing decides who comes in; a server-run game's host is
// its match process, so there the players in its room decide.
std::vector<Client*> LobbyGames::_deciders(uint64_t host) {
    std::vector<Client*> out;
    Client* h = _server.find_client(host);
    if (!h) return out;
    if (!is_server_listing(host)) {
        if (h->logged_in()) out.push_back(h);
        return out;
    }
    // Only a process that is peer 1 has a room of its own whose members may decide.
    if (h->pid != 1) return out;
    for (uint64_t id : _server.rooms().members(h->room)) {
        if (Client* member = _server.find_client(id); member && member->logged_in()) out.push_back(member);
    }
    return out;
}

void LobbyGames::on_join_answer(Client& c, const json& msg) {
    int64_t from = LobbyJson::int_of(msg, "from");
    // Tested before the cast to unsigned, where -1 would turn into a huge client id.
    if (from <= 0) return;
    auto it = _asks.find(static_cast<uint64_t>(from));
    // Only the host of the game asked about decides.
    if (it == _asks.end()) return;
    // Copied out because the erase below invalidates the iterator.
    uint64_t host = it->second.host;
    std::vector<Client*> deciders = _deciders(host);
    if (std::find(deciders.begin(), deciders.end(), &c) == deciders.end()) return;
    // With several deciders the first answer counts: the ask is gone for the others, and
    // join_settled tells them all.
    _asks.erase(it);
    for (Client* decider : deciders) _server.send(*decider, {{"t", "join_settled"}, {"from", from}});
    Client* asker = _server.find_client(static_cast<uint64_t>(from));
    auto listing = _listings.find(host);
    // The asker or the listing may have gone since the request; the ask is settled all the same.
    if (!asker || listing == _listings.end()) return;
    if (LobbyJson::flag_of(msg, "ok")) {
        _grant_access(*asker, host, false);
    } else {
        _server.send(*asker, {{"t", "join_denied"}, {"id", listing->second.fields["id"]}});
    }
}

// key is stored as given and later compared with game_key of what a player sends, so a private
// game has to pass a game_key result. The list is not marked as changed here; that is left to the
// caller.
int64_t LobbyGames::add_server_listing(uint64_t host, json fields, const std::string& key) {
    int64_t number = _next_number++;
    fields["id"] = number;
    fields["server"] = true;
    Listing listing;
    listing.fields = std::move(fields);
    listing.key = key;
    _listings[host] = std::move(listing);
    return number;
}

int64_t LobbyGames::plays(uint64_t host) const {
    auto it = _listings.find(host);
    return it == _listings.end() ? 0 : it->second.plays;
}

bool LobbyGames::is_server_listing(uint64_t host) const {
    const json* listing = listing_of(host);
    return listing && listing->value("server", false);
}

void LobbyGames::grant(Client& c, uint64_t host) {
    // Gives join access without the game_access message that _grant_access sends; a host without a
    // listing changes nothing.
    if (const json* listing = listing_of(host)) c.granted.insert(std::to_string(listing->value("id", int64_t(0))));
}

bool LobbyGames::set_status(uint64_t host, const std::string& status) {
    auto it = _listings.find(host);
    if (it == _listings.end()) return false;
    // Counts a start just as on_update_game does, but status is stored without checking its value.
    if (status == "playing" && it->second.fields.value("status", "") != "playing") ++it->second.plays;
    it->second.fields["status"] = status;
    return true;
}

json LobbyGames::game_list() const {
    json games = json::array();
    for (const auto& [host, listing] : _listings) {
        // A server-run game shows once someone besides its process is in its room.
        if (listing.fields.value("server", false)) {
            const Client* process = _server.find_client(host);
            // The process is itself one peer, so a count of 1 hides the game and the first player
            // to enter makes it 2.
            if (!process || process->pid != 1 || _server.rooms().peer_count(process->room) < 2) continue;
        }
        json entry = _with_live_relay(host, listing.fields);
        // Blanked after _with_live_relay, which would otherwise put the relay back in.
        if (entry.value("private", false)) {
            entry["ip"] = "";
            entry["port"] = 0;
            entry["relay"] = 0;
        }
        games.push_back(std::move(entry));
    }
    for (json& entry : _server.ranked().game_entries()) games.push_back(std::move(entry));
    return games;
}

void LobbyGames::broadcast_games() {
    // Only a mark, so several changes before the next flush go out as one list.
    _list_changed = true;
}

void LobbyGames::flush_broadcast() {
    if (!_list_changed) return;
    // Cleared before the list is built, so a change marked during the sending waits for the next
    // flush instead of being lost.
    _list_changed = false;
    ++_broadcasts;
    _server.broadcast({{"t", "games"}, {"games", game_list()}});
}

}  // namespace qel
