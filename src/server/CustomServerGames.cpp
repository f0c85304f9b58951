/*
 * Runs player-requested unrated games on match processes, keeping one record per match id. on_host
 * checks the request, launches a process and stores the record. Once that process is in a relay
 * room, list puts the game in the directory under the process's connection and tells the owner,
 * and report later takes its result. Two fields of the record steer the end: remove takes the
 * listing down through conn, and failed tells the owner only while reported is still false.
 */
#include "server/CustomServerGames.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/crypto/Crypto.h"
#include "platform/log/Log.h"
#include "server/Client.h"
#include "server/LobbyClock.h"
#include "server/LobbyGames.h"
#include "server/LobbyJson.h"
#include "server/LobbyServer.h"
#include "server/LobbyText.h"
#include "server/MatchProcesses.h"
#include "server/RelayRooms.h"
#include "server/ServerAchievements.h"
#include "server/ServerMatches.h"

namespace qel {

using nlohmann::json;

namespace {

// 2^53: up to here a double holds every whole number exactly, so a seed survives JSON readers that
// keep numbers as doubles.
constexpr int64_t SEED_MAX = int64_t(1) << 53;
constexpr size_t SEATS_MAX = 6;

enum class Kind { FLAG, NUMBER, TEXT, LEVELS };

// lo and hi depend on the kind: a NUMBER is held between them, TEXT uses hi alone as its longest
// length, LEVELS applies them to each entry and not to the list's length, and FLAG ignores both.
struct Rule {
    const char* key;
    Kind kind;
    int64_t lo = 0, hi = 0;  // numbers and list entries
};

// What each kept key may hold; anything else is dropped (a wrong kind) or
// clamped (a number out of range).
constexpr Rule RULES[] = {
    {"players", Kind::NUMBER, 2, 6},
    {"turn_time", Kind::NUMBER, 0, 3600},
    {"map", Kind::TEXT, 0, 40},
    {"random_map", Kind::FLAG},
    {"map_events", Kind::FLAG},
    {"zombie_monkeys", Kind::FLAG},
    {"spell_rounds", Kind::FLAG},
    {"game_name", Kind::TEXT, 0, 40},
    {"online_bots", Kind::LEVELS, 0, 2},
    {"private", Kind::FLAG},
    {"spectators", Kind::FLAG},
    {"sim_seed", Kind::NUMBER, 0, SEED_MAX},
    {"seed", Kind::NUMBER, 0, SEED_MAX},
    {"teams", Kind::FLAG},
    {"draft", Kind::TEXT, 0, 8},
    {"bot_difficulty", Kind::NUMBER, 0, 3},
    {"bot_difficulties", Kind::LEVELS, 0, 3},
};

// Compares the counts only; the key names in the two tables have to be kept alike by hand.
static_assert(std::size(RULES) == std::size(CustomServerGames::CUSTOM_KEYS), "a rule for every kept key");

// Integers pass at once. A real must be finite, because converting an infinity or NaN to an
// integer is undefined in C++.
bool number(const json& v) { return v.is_number() && !(v.is_number_float() && !std::isfinite(v.get<double>())); }

}  // namespace

CustomServerGames::CustomServerGames(LobbyServer& server) : _server(server) {}

// Starts from an empty object and copies by rule, so a key without a rule cannot get through. A
// request of {"players": 9, "map": 5} ends with players 6, no map, draft "" and the fixed owner,
// custom and rated values. Without a settings object the defaults alone come back.
json CustomServerGames::settings_of(const json& msg, const std::string& owner) {
    json out = json::object();
    const json* asked =
        msg.is_object() && msg.contains("settings") && msg["settings"].is_object() ? &msg["settings"] : nullptr;
    if (asked) {
        for (const Rule& rule : RULES) {
            auto it = asked->find(rule.key);
            if (it == asked->end()) continue;
            const json& v = *it;
            switch (rule.kind) {
                case Kind::FLAG:
                    if (v.is_boolean()) out[rule.key] = v;
                    break;
                case Kind::NUMBER:
                    if (number(v)) out[rule.key] = LobbyJson::clamp_number(v, rule.lo, rule.lo, rule.hi);
                    break;
                case Kind::TEXT:
                    if (v.is_string())
                        out[rule.key] = LobbyText::first(LobbyText::without_controls(v.get<std::string>()), rule.hi);
                    break;
                case Kind::LEVELS:
                    if (v.is_array()) {
                        json levels = json::array();
                        for (const json& level : v) {
                            // Counts accepted entries, so a skipped one uses no place and later
                            // ones move up: online_bots [5, "x", 1] becomes [2, 1].
                            if (levels.size() >= SEATS_MAX) break;
                            if (number(level))
                                levels.push_back(LobbyJson::clamp_number(level, rule.lo, rule.lo, rule.hi));
                        }
                        out[rule.key] = std::move(levels);
                    }
                    break;
            }
        }
    }
    // From here players is always present and within 2 to 6; the draft rule below and on_host rely
    // on that.
    int64_t players = out.contains("players") ? out["players"].get<int64_t>() : 2;
    out["players"] = players;
    out["owner"] = owner;
    out["custom"] = true;
    out["rated"] = false;
    std::string draft = out.value("draft", "");
    // Needs the final player count: "clash" with 4 players turns into "arena", and any other
    // unknown text then becomes "".
    if (draft == "clash" && players != 2) draft = "arena";
    if (draft != "clash" && draft != "arena") draft = "";
    out["draft"] = draft;
    return out;
}

// The pointer stays good while other games come and go, as map nodes do not move, but not past
// remove for this game.
CustomServerGames::Game* CustomServerGames::game(int64_t mid) {
    auto it = _games.find(mid);
    return it == _games.end() ? nullptr : &it->second;
}

void CustomServerGames::remove(int64_t mid) {
    auto it = _games.find(mid);
    if (it == _games.end()) return;
    // Copied first, because the erase ends the record that holds it. The games list goes out again
    // only if a listing was really taken down.
    uint64_t conn = it->second.conn;
    _games.erase(it);
    if (conn != 0 && _server.games().remove_listing(conn)) _server.broadcast_games();
}

void CustomServerGames::failed(int64_t mid) {
    Game* g = game(mid);
    if (!g) return;
    if (!g->reported) {
        Log::info("custom game ", mid, ": its match process failed");
        // The connection may have logged out or changed account since it asked, so the id alone is
        // not enough: the name must match too.
        Client* owner = _server.find_client(g->owner);
        if (owner && owner->logged_in() && LobbyText::lower(owner->user) == LobbyText::lower(g->owner_name))
            _server.send(*owner, {{"t", "custom_server_fail"}});
    }
    remove(mid);
}

CustomServerGames::Game* CustomServerGames::unclaimed(const std::string& key) {
    for (auto& [mid, g] : _games) {
        (void)mid;
        // A record with an empty key is passed over, so an empty key never matches. The
        // constant-time comparison keeps its duration from showing how much of a guess was right.
        if (g.conn == 0 && !g.key.empty() && Crypto::constant_time_equal(g.key, key)) return &g;
    }
    return nullptr;
}

// All refusals come before the launch or from it, and each gives the same custom_server_fail, so a
// refused request leaves no record behind.
void CustomServerGames::on_host(Client& c, const json& msg) {
    auto fail = [&] { _server.send(c, {{"t", "custom_server_fail"}}); };
    MatchProcesses& procs = _server.processes();
    if (!procs.can_start() || c.build != procs.build()) return fail();
    std::string me = LobbyText::lower(c.user);
    int from_address = 0;
    for (const auto& [mid, g] : _games) {
        (void)mid;
        // A finished game whose process still lingers does not count.
        if (g.reported) continue;
        if (LobbyText::lower(g.owner_name) == me) return fail();
        if (g.owner_address == c.address_key) ++from_address;
    }
    // With a limit of 2, two unreported games from the address refuse a third.
    if (from_address >= _server.config().custom_games_per_address) {
        Log::info("custom game for ", c.user, " refused: ", from_address, " already run for ", c.ip);
        return fail();
    }
    json settings = settings_of(msg, c.user);
    // The process gets the checked settings, never the raw message.
    auto launched = procs.launch(settings);
    if (!launched) return fail();
    Game g;
    g.mid = launched->mid;
    g.owner = c.id;
    g.owner_name = c.user;
    g.owner_address = c.address_key;
    g.title = LobbyText::first(LobbyText::without_controls(LobbyText::strip(LobbyJson::text_of(msg, "title"))), 40);
    // A title that is missing or only spaces ends up empty here and takes the owner's name.
    if (g.title.empty()) g.title = c.user + "'s game";
    std::string password = LobbyText::first(LobbyJson::text_of(msg, "password"), 32);
    // Private needs both the flag and a password; the flag with an empty password makes a public
    // game.
    g.is_private = LobbyJson::flag_of(msg, "private") && !password.empty();
    g.key_hash = g.is_private ? LobbyGames::game_key(password) : std::string();
    g.map = LobbyText::first(LobbyJson::text_of(msg, "map"), 40);
    auto max = msg.find("max");
    // The listed maximum has its own range of 2 to 8 and follows the seat count when the message
    // names none.
    g.max = max == msg.end() ? std::clamp<int64_t>(settings["players"].get<int64_t>(), 2, 8)
                             : LobbyJson::clamp_number(*max, settings["players"].get<int64_t>(), 2, 8);
    g.teams = settings.value("teams", false);
    g.spectate = msg.contains("spectate") ? LobbyJson::flag_of(msg, "spectate") : true;
    g.created = LobbyClock::unix_now();
    g.key = launched->key;
    g.proc = launched->pid;
    // conn is still 0 in the stored record, which is what lets unclaimed find it by its key.
    _games[g.mid] = g;
    _server.send(c, {{"t", "custom_starting"}, {"id", g.mid}});
    Log::info("custom game ", g.mid, " for ", c.user, " on match process ", g.proc);
}

void CustomServerGames::list(Client& process) {
    Game* g = game(process.match_id);
    if (!g || process.room == 0) return;
    g->relay = process.room;
    // No address or port is given; the relay room number stands in their place.
    json fields = {{"title", g->title},
                   {"host", g->owner_name},
                   {"map", g->map},
                   {"players", 0},
                   {"max", g->max},
                   {"ip", ""},
                   {"port", 0},
                   {"status", "open"},
                   {"relay", g->relay},
                   {"private", g->is_private},
                   {"spectate", g->spectate},
                   {"order", LobbyClock::unix_now()},
                   {"build", _server.processes().build()},
                   {"server", true},
                   {"teams", g->teams}};
    int64_t number = _server.games().add_server_listing(process.id, std::move(fields), g->key_hash);
    Client* owner = _server.find_client(g->owner);
    if (owner && owner->logged_in() && LobbyText::lower(owner->user) == LobbyText::lower(g->owner_name)) {
        // Granted before custom_ready goes out, so the owner already has its permission when it
        // learns of the room.
        _server.games().grant(*owner, process.id);
        _server.send(*owner, {{"t", "custom_ready"}, {"relay", g->relay}, {"id", number}});
    }
    _server.broadcast_games();
}

void CustomServerGames::set_map(int64_t mid, const std::string& map) {
    // list reads the map from the record, so one set before listing is the one shown.
    if (Game* g = game(mid)) g->map = map;
}

void CustomServerGames::started(Client& process) {
    if (_server.games().set_status(process.id, "playing")) _server.broadcast_games();
}

void CustomServerGames::report(Client& process, const json& result) {
    Game* g = game(process.match_id);
    if (!result.is_object() || !g || g->reported) return;
    // Set before anything is applied, so a repeated report cannot count twice. It also frees the
    // owner to ask for another game.
    g->reported = true;
    auto players = result.find("players");
    if (players != result.end() && players->is_array() && players->size() >= 2) {
        // Only the map and players are taken from the result; ranked is fixed to false whatever
        // the process sent.
        json report = {{"ranked", false}, {"map", LobbyJson::text_of(result, "map")}, {"players", *players}};
        _server.achievements().apply(ServerMatches::room_members(_server, process), report);
    }
    // Reached even when the result has fewer than two players and no achievements are applied.
    _server.processes().settled(g->mid);
}

}  // namespace qel
