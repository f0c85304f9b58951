/*
 * Runs a ranked pair on a match process and follows the match to its end. start launches the
 * process and stores its key in a new ranked match; on_login uses that key to tie the process's
 * connection to the match, or to a custom game; on_message then acts on the match id kept on the
 * connection. A ranked match ends through _report or, when no result came, through process_lost.
 * The match state lives in the ranked and custom game objects and is looked up again by id on each
 * call.
 */
#include "server/ServerMatches.h"

#include "platform/crypto/Crypto.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "server/ArenaRuns.h"
#include "server/Client.h"
#include "server/CustomServerGames.h"
#include "server/LobbyGames.h"
#include "server/LobbyClock.h"
#include "server/LobbyJson.h"
#include "server/LobbyRanked.h"
#include "server/LobbyServer.h"
#include "server/LobbySocial.h"
#include "server/LobbyText.h"
#include "server/MatchProcesses.h"
#include "server/RelayRooms.h"
#include "server/ServerAchievements.h"

namespace qel {

using nlohmann::json;

namespace {

bool loopback(const std::string& ip) { return ip == "::1" || ip.rfind("127.", 0) == 0; }

}  // namespace

ServerMatches::ServerMatches(LobbyServer& server) : _server(server) {}

// A match process is not logged in, so it never appears in its own room's list; the players do.
// Two connections of one account share a key, and the later one in the room's order stays. The map
// is empty when c has neither opened an existing room nor logged in.
std::map<std::string, uint64_t> ServerMatches::room_members(LobbyServer& server, const Client& c) {
    std::map<std::string, uint64_t> out;
    if (c.pid == 1 && server.rooms().exists(c.room)) {
        for (uint64_t id : server.rooms().members(c.room)) {
            if (const Client* member = server.find_client(id); member && member->logged_in())
                out[LobbyText::lower(member->user)] = id;
        }
    } else if (c.logged_in()) {
        out[LobbyText::lower(c.user)] = c.id;
    }
    return out;
}

// Every return of false comes before leave_queue, so a pair that gets no process is still queued.
// The mode and turn time come from a alone. queue_mode is read again after leave_queue, so that
// call has to leave it in place.
bool ServerMatches::start(uint64_t a_id, uint64_t b_id) {
    MatchProcesses& procs = _server.processes();
    Client* a = _server.find_client(a_id);
    Client* b = _server.find_client(b_id);
    if (!a || !b || !procs.can_start()) return false;
    LobbyRanked& ranked = _server.ranked();
    bool arena = a->queue_mode == "arena";
    std::string a_lower = LobbyText::lower(a->user);
    std::string b_lower = LobbyText::lower(b->user);
    std::string name = a->user + " vs " + b->user;
    json settings = {{"game_name", arena ? "Arena: " + name : name},
                     {"players", 2},
                     {"turn_time", arena ? 8 : a->queue_time},
                     {"map", arena ? LobbyRanked::ARENA_MAP : LobbyRanked::RANKED_MAP},
                     {"random_map", false},
                     {"rated", true}};
    if (arena) settings["arena_books"] = _server.arena().books(a_lower, b_lower);
    auto launched = procs.launch(settings);
    if (!launched) {
        Log::warn("Could not start a match process: playing a ranked match on a player's machine.");
        return false;
    }
    ranked.leave_queue(*a);
    ranked.leave_queue(*b);
    LobbyRanked::Match m;
    m.host = a->id;
    m.join = b->id;
    m.host_name = a->user;
    m.join_name = b->user;
    m.created = LobbyClock::unix_now();
    m.build = procs.build();
    m.mode = a->queue_mode;
    m.server = true;
    m.key = launched->key;
    m.proc = launched->pid;
    m.has_address = true;
    ranked.add_match(launched->mid, std::move(m));
    // Each player is sent the other's name and rating. Both get the role join, because the match
    // process opens the room and neither player hosts.
    for (auto [me, other, other_lower] : {std::tuple<Client*, Client*, std::string>{a, b, b_lower}, {b, a, a_lower}}) {
        _server.send(*me, {{"t", "match_found"},
                           {"id", launched->mid},
                           {"role", "join"},
                           {"server", true},
                           {"opponent", other->user},
                           {"opponent_rating", ranked.rating_in(other_lower, a->queue_mode)},
                           {"mode", a->queue_mode}});
    }
    Log::info("ranked match ", launched->mid, ": ", a->user, " vs ", b->user, " on match process ", launched->pid);
    _server.social().broadcast_online();
    return true;
}

void ServerMatches::on_login(Client& c, const json& msg) {
    std::string key = LobbyJson::text_of(msg, "key");
    auto refuse = [&] { _server.error(c, "Not a match."); };
    if (key.size() < KEY_MIN || c.logged_in() || c.match_id != 0) return refuse();
    if (!loopback(c.ip)) {
        Log::warn("LOBBY ", "connection ", c.id, " (", c.ip, ") tried a match login from another machine");
        return refuse();
    }
    // A claimed match has its key cleared, and an empty stored key matches nothing.
    auto matches = [&](const std::string& stored) {
        return !stored.empty() && Crypto::constant_time_equal(stored, key);
    };
    MatchProcesses& procs = _server.processes();
    for (int64_t mid : _server.ranked().server_match_ids()) {
        LobbyRanked::Match* m = _server.ranked().match(mid);
        if (!m || m->conn != 0 || !matches(m->key)) continue;
        // A process of another build is turned away even with the right key, and its match is
        // voided so the players can queue again.
        if (c.build != procs.build()) {
            _server.ranked().void_match(mid, "The match server was updated. No rating change - please queue again.");
            return _server.error(c, "Not this build.");
        }
        // Setting conn and clearing the key use the key up. match_id routes this connection's
        // later messages and makes a second login on it fail the check at the top.
        m->conn = c.id;
        m->key.clear();
        c.match_id = mid;
        _server.send(c, {{"t", "match_ok"}, {"id", mid}, {"ranked", true}});
        return;
    }
    if (CustomServerGames::Game* g = _server.customs().unclaimed(key)) {
        if (c.build != procs.build()) {
            // The id is copied out first so that nothing reads g once stop and failed have been
            // called.
            int64_t mid = g->mid;
            Log::warn("custom game ", mid, ": its match process runs build ", LogText::clean(c.build), ", not ",
                      procs.build());
            _server.processes().stop(mid);
            _server.customs().failed(mid);
            return _server.error(c, "Not this build.");
        }
        g->conn = c.id;
        g->key.clear();
        c.match_id = g->mid;
        _server.send(c, {{"t", "match_ok"}, {"id", g->mid}, {"ranked", false}});
        return;
    }
    refuse();
}

void ServerMatches::on_message(Client& c, const std::string& type, const json& msg) {
    int64_t mid = c.match_id;
    CustomServerGames& customs = _server.customs();
    // An id is looked up among the custom games first, and m stays null for those. It can also be
    // null when the ranked match is gone, so each branch tests it.
    bool custom = customs.has(mid);
    LobbyRanked::Match* m = custom ? nullptr : _server.ranked().match(mid);
    if (type == "relay_open") {
        _server.rooms().on_open(c);
        if (custom) return customs.list(c);
        if (!m) return;
        // c.room is read only after on_open has run. The empty ip and zero port go out with the
        // relay room, which is how the players reach the match.
        m->relay = c.room;
        json ready = {{"t", "match_ready"}, {"id", mid},         {"ip", ""},      {"port", 0},
                      {"map", m->map},      {"relay", m->relay}, {"server", true}};
        for (auto [conn, name] : {std::pair<uint64_t, std::string>{m->host, m->host_name}, {m->join, m->join_name}}) {
            Client* player = _server.find_client(conn);
            // The connection may have changed accounts since the pairing, so the name is compared
            // as well as the id.
            if (player && LobbyText::lower(player->user) == LobbyText::lower(name)) _server.send(*player, ready);
        }
    } else if (type == "relay_leave") {
        _server.rooms().leave(c);
    } else if (type == "match_info") {
        std::string map = LobbyText::first(LobbyJson::text_of(msg, "map"), 40);
        if (m) m->map = map;
        if (custom) customs.set_map(mid, map);
    } else if (type == "match_running") {
        _server.processes().running_now(mid);
    } else if (type == "match_started") {
        if (custom) return customs.started(c);
        // A repeated match_started changes nothing, so live_at keeps the time of the first.
        if (m && !m->live) {
            m->live = true;
            m->live_at = LobbyClock::unix_now();
            _server.games().broadcast_games();
        }
    } else if (type == "match_report") {
        // A missing result is passed on as a JSON null, which _report drops because it is not an
        // object.
        if (custom) return customs.report(c, msg.contains("result") ? msg["result"] : json());
        if (m) _report(c, mid, msg.contains("result") ? msg["result"] : json());
    } else if (type == "update_game") {
        if (custom) _server.games().on_update_game(c, msg);
    } else if (type == "close_game") {
        if (_server.games().remove_listing(c.id)) _server.broadcast_games();
    }
}

void ServerMatches::_report(Client& c, int64_t mid, const json& result) {
    LobbyRanked& ranked = _server.ranked();
    LobbyRanked::Match* m = ranked.match(mid);
    if (!result.is_object() || !m || m->reported) return;
    // The members and both names are copied before the match is settled or voided; m is not used
    // after that point.
    auto members = room_members(_server, c);
    std::string host_name = m->host_name;
    std::string join_name = m->join_name;
    std::string winner = LobbyText::lower(LobbyJson::text_of(result, "winner"));
    // The draw flag goes before a named winner, and an empty winner counts as a draw.
    if (LobbyJson::flag_of(result, "draw") || winner.empty()) {
        ranked.void_match(mid, "A draw. No rating change.", false);
    } else if (winner == LobbyText::lower(host_name) || winner == LobbyText::lower(join_name)) {
        // Names are compared in lower case but settled in the stored spelling: a winner "REDFOX"
        // settles for a host stored as "RedFox".
        ranked.settle(mid, winner == LobbyText::lower(host_name) ? host_name : join_name,
                      LobbyRanked::ResultFrom::MATCH_PROCESS);
    } else {
        ranked.void_match(mid, "The match ended without a result. No rating change.", false);
    }
    if (auto players = result.find("players"); players != result.end() && players->is_array()) {
        // Only the map and the player rows come from the process; ranked is set here. The rows are
        // applied after a draw or a voided match too.
        json report = {{"ranked", true}, {"map", LobbyJson::text_of(result, "map")}, {"players", *players}};
        _server.achievements().apply(members, report);
    }
}

void ServerMatches::process_lost(int64_t mid) {
    if (_server.customs().has(mid)) {
        _server.customs().failed(mid);
        return;
    }
    LobbyRanked::Match* m = _server.ranked().match(mid);
    // A process that ends after its result was taken lands here as well, and the reported flag
    // keeps that match from being voided.
    if (!m || !m->server || m->reported) return;
    Log::info("ranked match ", mid, ": its match process went without a result");
    _server.ranked().void_match(mid, "The match server stopped. No rating change.");
}

}  // namespace qel
