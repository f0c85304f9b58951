/*
 * Keeps one shared settings record and the roster in step between the host and its peers until the
 * match begins. A change on the host edits a copy of _net.settings, stores it back and passes
 * through _sync, which settles the seed and sends the record out. Other peers ask for the same
 * changes through the named remote calls registered in the constructor, and the handlers check the
 * role again on arrival. _begin sends room_start, and a machine that receives it starts from the
 * record it carries. _started marks the room as used up: nothing here clears it, so a room begins
 * one match.
 */
#include "online/WaitingRoom.h"

#include <algorithm>
#include <random>
#include <set>

#include "bot/BotProfiles.h"
#include "match/GameSettings.h"
#include "match/TeamSeats.h"
#include "net/MultiplayerManager.h"
#include "online/LobbyClient.h"
#include "platform/log/Log.h"
#include "units/TeamColors.h"
#include "world/MapPrebuild.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

using json = nlohmann::json;
using Arg = RemoteCalls::Arg;
using Who = RemoteCalls::Who;

// The default limit is 64 << 10 = 65536 bytes. Calls that carry a whole record ask for more: 128
// KiB for room_owner, 256 KiB for room_start.
RemoteCalls::Spec spec(std::vector<Arg> args, Who who, size_t max_bytes = size_t{64} << 10) {
    RemoteCalls::Spec s;
    s.args = std::move(args);
    s.who = who;
    s.max_bytes = max_bytes;
    return s;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Gives a copy, so a caller that edits the list must store it back under its key. A missing key or
// a value of another type reads as an empty list.
json list_of(const json& s, const char* key) {
    auto it = s.find(key);
    return it != s.end() && it->is_array() ? *it : json::array();
}

}  // namespace

// _apply_as_host drops any key that is not listed here, so a new option must be added before a
// room will pass it on. "password" is listed only to reach the branch there that keeps it apart
// from the settings.
bool WaitingRoom::known_key(const std::string& key) {
    static const std::set<std::string> keys = {"players",
                                               "map",
                                               "seed",
                                               "sim_seed",
                                               "turn_time",
                                               "tuning",
                                               "spell_rounds",
                                               "round_limit",
                                               "map_events",
                                               "zombie_monkeys",
                                               "arma_from",
                                               "teams",
                                               "seat_sides",
                                               "sides",
                                               "bot_sides",
                                               "bots",
                                               "bot_levels",
                                               "online_bots",
                                               "bot_profiles",
                                               "bot_difficulty",
                                               "bot_difficulties",
                                               "sandbox",
                                               "rated",
                                               "draft",
                                               "arena_books",
                                               "game_name",
                                               "local",
                                               "random_map",
                                               "private",
                                               "password",
                                               "spectators",
                                               "owner",
                                               "custom"};
    return keys.count(key) > 0;
}

WaitingRoom::WaitingRoom(MultiplayerManager& net, LobbyClient& lobby, MapRegistry& registry)
    : _net(net), _lobby(lobby), _registry(registry) {
    prebuild = [this](int classic_type, int64_t seed) { MapPrebuild::start(_registry.content(), classic_type, seed); };
    _define_calls();
    // The slot is kept for the destructor. The handler looks at on_join_request when a request
    // arrives, so the callback may be set after construction.
    _join_slot = _lobby.join_request.connect([this](const json& msg) {
        if (on_join_request) on_join_request(msg);
    });
    // Lets tick notice the end of a ranked match even if the lobby stops being ranked before the
    // first tick.
    _was_ranked = _lobby.is_ranked();
}

// The join handler holds this pointer, so it is taken off the signal before the room goes. The
// lobby therefore has to outlive the room.
WaitingRoom::~WaitingRoom() { _lobby.join_request.disconnect(_join_slot); }

void WaitingRoom::_define_calls() {
    RemoteCalls& calls = _net.calls();
    calls.define("room_start", spec({Arg::RECORD}, Who::HOST_ONLY, size_t{256} << 10), [this](int64_t, const json& a) {
        // The host has already begun in _begin, and a repeated room_start must not fire on_start
        // twice.
        if (_net.is_server() || _started) return;
        json record = a[0];
        record.erase("password");
        // Stored before on_start runs, since listeners expect to find the settings on the
        // registry.
        _registry.set_meta(MapRegistry::GAME_SETTINGS, record);
        _started = true;
        if (on_start) on_start();
    });
    calls.define("room_side", spec({Arg::INT}, Who::ANY_PEER), [this](int64_t sender, const json& a) {
        // A spectator is not in connected_players, so only someone among the players can pick a
        // side.
        if (!_net.is_server() || !_net.connected_players.count(sender)) return;
        json s = _net.settings;
        if (!s["sides"].is_object()) s["sides"] = json::object();
        int64_t side = a[0].get<int64_t>();
        // JSON object keys are text, so peer 7 choosing side 1 is stored as "7": 1. Any other
        // number withdraws the choice.
        if (side == 0 || side == 1) s["sides"][std::to_string(sender)] = side;
        else s["sides"].erase(std::to_string(sender));
        _net.settings = s;
        _sync();
    });
    calls.define("room_spectate", spec({Arg::BOOL}, Who::ANY_PEER), [this](int64_t sender, const json& a) {
        // Peer 1 is the host, which cannot give up its place this way.
        if (!_net.is_server() || sender == 1) return;
        bool watch = a[0].get<bool>();
        if (watch && _net.connected_players.count(sender)) {
            // The name is read from the player entry, so it has to be copied before that entry is
            // erased.
            _net.spectators[sender] = _net.connected_players[sender].value("name", std::string("?"));
            _net.connected_players.erase(sender);
        } else if (!watch && _net.spectators.count(sender)) {
            // A spectator gets back in only while there is room: with 4 players allowed and 4
            // present, the request is dropped and the sender keeps watching.
            if (int(TeamSeats::players_of(_net.roster()).size()) >= GameSettings::players(_net.settings)) return;
            // Built before the spectator is erased because the name comes from there. Whoever
            // returns starts as not ready.
            json entry = {{"peer", sender}, {"name", _net.spectators[sender]}, {"ready", false}};
            _net.spectators.erase(sender);
            _net.connected_players[sender] = entry;
        } else {
            return;
        }
        // The host's own ready call sends the roster out again.
        bool host_ready = _net.connected_players.count(1) && _net.connected_players[1].value("ready", false);
        _net.set_ready(host_ready);
    });
    calls.define(
        "room_owner", spec({Arg::RECORD}, Who::ANY_PEER, size_t{128} << 10), [this](int64_t sender, const json& a) {
            if (!_net.is_server()) return;
            std::string owner = lower(GameSettings::has(_net.settings, "owner") && _net.settings["owner"].is_string()
                                          ? _net.settings["owner"].get<std::string>()
                                          : std::string());
            // The account is looked up by the sending peer and not read from the request, so a
            // request cannot claim to be someone else. The const reference keeps the temporary
            // returned by value() alive.
            const json& who = _net.accounts.value(std::to_string(sender), json::object());
            std::string account = who.is_object() && who.contains("user") && who["user"].is_string()
                                      ? lower(who["user"].get<std::string>())
                                      : std::string();
            // The empty owner is tested first. Without that, a game with no owner would match a
            // peer with no account, both being empty text.
            if (owner.empty() || account != owner) {
                Log::warn("ROOM ", "peer ", sender, " sent an owner request without owning the game");
                return;
            }
            const json& req = a[0];
            std::string op = req.value("op", "");
            // Options pass the same key filter as the host's own, and start() applies its own
            // conditions. Other operations do nothing.
            if (op == "options" && req.contains("options")) _apply_as_host(req["options"]);
            else if (op == "start") start();
        });
}

bool WaitingRoom::is_host() const { return _net.is_server(); }

const nlohmann::json& WaitingRoom::settings() const { return _net.settings; }

// The random flag wins over a stored map name. Without either, the registry's current map is
// shown. _sync looks the map up by this same text.
std::string WaitingRoom::map_shown() const {
    if (GameSettings::flag_of(_net.settings, "random_map", false)) return "Random";
    auto it = _net.settings.find("map");
    return it != _net.settings.end() && it->is_string() ? it->get<std::string>() : _registry.current_map_name;
}

// Turns the seat planner's result into display records. An entry with "peer" is a person, one with
// "bot" is a bot, and one with neither stays an empty seat with no name.
std::vector<WaitingRoom::Seat> WaitingRoom::seats() const {
    std::vector<Seat> out;
    const json& s = _net.settings;
    json roster = _net.roster();
    json plan = TeamSeats::plan(TeamSeats::players_of(roster), s);
    bool teams = TeamSeats::teams_on(s);
    std::vector<int> sides;
    // Collected ahead of the main loop because colour_of needs the whole list of sides, not just
    // the seat at hand.
    for (const json& e : plan) sides.push_back(int(GameSettings::int_of(e, "side", 0)));
    json profiles = list_of(s, "bot_profiles");
    int index = 0;
    for (const json& e : plan) {
        Seat seat;
        seat.index = index;
        if (teams) seat.side = sides[index];
        seat.colour = teams ? TeamSeats::colour_of(index, sides) : TeamColors::get_ffa_color(index);
        if (e.contains("peer")) {
            seat.peer = GameSettings::int_of(e, "peer", 0);
            // A planned peer that is not found here keeps an empty name, and can_start then does
            // not count the seat.
            auto it = _net.connected_players.find(seat.peer);
            if (it != _net.connected_players.end()) {
                seat.name = it->second.value("name", std::string());
                seat.ready = it->second.value("ready", false);
                if (auto o = it->second.find("outfit"); o != it->second.end() && o->is_object()) seat.outfit = *o;
            }
        } else if (e.contains("bot")) {
            seat.bot = int(GameSettings::int_of(e, "bot", 0));
            seat.level = int(GameSettings::int_of(e, "level", GameSettings::BOT_LEVEL_DEFAULT));
            // A bot beyond the end of the profile list keeps BOT_PROFILE_NONE and gets a numbered
            // name, so bot 2 shows as "Bot 3". A stored number outside the table is clamped, so -1
            // becomes profile 0.
            if (seat.bot < int(profiles.size())) {
                seat.profile = std::clamp(int(GameSettings::to_int(profiles[seat.bot], 0)), 0, BotProfiles::COUNT - 1);
            }
            seat.name =
                seat.profile >= 0 ? BotProfiles::display_name(seat.profile) : "Bot " + std::to_string(seat.bot + 1);
            // Bots never hold up the start.
            seat.ready = true;
        }
        out.push_back(seat);
        ++index;
    }
    return out;
}

std::vector<std::string> WaitingRoom::spectators() const {
    std::vector<std::string> out;
    for (const auto& [peer, name] : _net.spectators) out.push_back(name);
    return out;
}

bool WaitingRoom::shows_controls() const { return !(_net.dedicated && _lobby.is_ranked()); }

// Needs two filled seats and every named guest ready. Peer 0 (a bot) and peer 1 (the host) are
// exempt from the ready check, so the host with one bot can start, while the host alone counts 1
// and cannot.
bool WaitingRoom::can_start() const {
    if (!is_host() || _started) return false;
    std::vector<Seat> all = seats();
    int filled = 0;
    for (const Seat& seat : all) {
        if (seat.name.empty()) continue;
        ++filled;
        if (seat.peer > 1 && !seat.ready) return false;
    }
    return filled >= 2;
}

// Follows the conditions under which tick counts, so a number is shown only while the clock runs.
std::optional<int> WaitingRoom::countdown() const {
    if (!_net.dedicated || !_lobby.is_ranked() || _started) return std::nullopt;
    if (TeamSeats::players_of(_net.roster()).size() < 2) return std::nullopt;
    return _count;
}

bool WaitingRoom::apply_options(const json& options) {
    if (!is_host()) {
        // For an owner who is not the host, true means the request was sent, not that the host has
        // applied it.
        if (is_owner()) return owner_request({{"op", "options"}, {"options", options}});
        Log::warn("ROOM ", "only the host changes the game options");
        return false;
    }
    return _apply_as_host(options);
}

// Merges the options into the current settings: keys that are not given keep their values.
bool WaitingRoom::_apply_as_host(const json& options) {
    if (!options.is_object()) {
        Log::warn("ROOM ", "game options that are not a record were ignored");
        return false;
    }
    json s = _net.settings.is_object() ? _net.settings : json::object();
    for (const auto& [key, value] : options.items()) {
        if (!known_key(key)) continue;
        if (key == "password") {
            // Cut to 64 bytes. A value that is not text clears the password, while leaving the key
            // out keeps the old one.
            _password = value.is_string() ? value.get<std::string>().substr(0, 64) : std::string();
            continue;
        }
        s[key] = value;
    }
    // The loop never writes this key, but the settings it started from may hold one, and _sync
    // would send it to the peers.
    s.erase("password");
    _net.settings = s;
    _sync();
    return true;
}

bool WaitingRoom::add_bot(int level, int profile) {
    if (!is_host()) return false;
    json s = _net.settings;
    json bots = list_of(s, "online_bots");
    int people = int(TeamSeats::players_of(_net.roster()).size());
    int players = GameSettings::players(s);
    // People and bots share the seats: with 4 players allowed, 3 people and 1 bot fill the room
    // and another bot is refused.
    if (people + int(bots.size()) >= std::min(players, GameSettings::MAX_SEATS)) return false;
    // online_bots, bot_profiles and bot_sides are matched by position. The shorter lists are
    // padded first so the new bot lands at the same index in each: with 2 bots and no sides,
    // bot_sides becomes [-1, -1] before the new -1 goes in at index 2.
    json profiles = list_of(s, "bot_profiles");
    std::vector<int> taken;
    for (const json& p : profiles) taken.push_back(int(GameSettings::to_int(p, 0)));
    while (profiles.size() < bots.size()) profiles.push_back(BotProfiles::fresh(taken));
    // BOT_PROFILE_NONE falls outside the range too, so the default argument picks a fresh profile.
    if (profile < 0 || profile >= BotProfiles::COUNT) profile = BotProfiles::fresh(taken);
    json bot_sides = list_of(s, "bot_sides");
    while (bot_sides.size() < bots.size()) bot_sides.push_back(-1);
    bots.push_back(std::clamp(level, 0, 2));
    profiles.push_back(profile);
    bot_sides.push_back(-1);
    s["online_bots"] = bots;
    s["bot_profiles"] = profiles;
    s["bot_sides"] = bot_sides;
    _net.settings = s;
    _sync();
    return true;
}

bool WaitingRoom::remove_bot(int index) {
    if (!is_host()) return false;
    json s = _net.settings;
    json bots = list_of(s, "online_bots");
    if (index < 0 || index >= int(bots.size())) return false;
    // The three lists must lose the same position to stay matched. Later bots move down by one, so
    // an index held from before may now mean another bot. A list too short to reach the index is
    // left as it is.
    for (const char* key : {"online_bots", "bot_profiles", "bot_sides"}) {
        json list = list_of(s, key);
        if (index < int(list.size())) list.erase(list.begin() + index);
        s[key] = list;
    }
    _net.settings = s;
    _sync();
    return true;
}

bool WaitingRoom::set_bot_side(int index, int side) {
    if (!is_host()) return false;
    json s = _net.settings;
    json bots = list_of(s, "online_bots");
    if (index < 0 || index >= int(bots.size())) return false;
    json sides = list_of(s, "bot_sides");
    while (sides.size() < bots.size()) sides.push_back(-1);
    // Anything but 0 or 1 is stored as -1, the value add_bot gives a bot with no chosen side.
    sides[index] = (side == 0 || side == 1) ? side : -1;
    s["bot_sides"] = sides;
    _net.settings = s;
    _sync();
    return true;
}

void WaitingRoom::_sync() {
    if (!is_host()) return;
    // The seed is settled as the room opens, so the arena's picture builds while it waits.
    if (!_net.settings.is_object()) _net.settings = json::object();
    // Filled in before the sync so that peers receive the same seed as the host, and kept from
    // then on.
    if (!GameSettings::has(_net.settings, "sim_seed")) _net.settings["sim_seed"] = _new_sim_seed();
    _net.sync_settings(_net.settings, _net.map_data);
    const int64_t map_seed = GameSettings::int_of(_net.settings, "seed", -1);
    // A map seed of 0 or more wins over the simulation seed: seed 7 gives 7, while seed -1 with
    // sim_seed 42 gives 42.
    const int64_t seed = map_seed >= 0 ? map_seed : GameSettings::int_of(_net.settings, "sim_seed", -1);
    const MapRegistry::MapEntry* entry = _registry.find(map_shown());
    // Runs on each sync that meets the conditions, so a replacement hook must cope with repeated
    // calls for the same map and seed.
    if (entry && entry->classic_type >= 0 && seed >= 0 && prebuild) prebuild(entry->classic_type, seed);
}

json WaitingRoom::_new_sim_seed() const {
    auto seed = _registry.current_map_data.find("seed");
    if (seed != _registry.current_map_data.end() && seed->is_number()) return *seed;
    std::random_device device;
    // The mask keeps 31 bits, giving 0 to 2147483647. The result must not be negative, as _sync
    // skips the prebuild for a seed below 0.
    return int64_t(device() & 0x7fffffff);
}

// Fills in a seed and tuning only where they are absent, so a seed already used for the prebuild
// stays. The network's own settings are not changed here; _begin stores the result there.
nlohmann::json WaitingRoom::_settings() {
    json s = _net.settings.is_object() ? _net.settings : json::object();
    if (!GameSettings::has(s, "sim_seed")) s["sim_seed"] = _new_sim_seed();
    if (!GameSettings::has(s, "tuning")) s["tuning"] = json(_lobby.tuning);
    s.erase("password");
    _registry.set_meta(MapRegistry::GAME_SETTINGS, s);
    return s;
}

bool WaitingRoom::start() {
    bool ranked = _lobby.is_ranked();
    if (!is_host() || _started) return false;
    // A ranked match on a dedicated host starts without the ready check, since its players have no
    // ready control.
    if (!(ranked && _net.dedicated) && !can_start()) return false;
    _begin();
    return true;
}

void WaitingRoom::_begin() {
    json s = _settings();
    _net.settings = s;
    _net.sync_settings(s, _net.map_data);
    _net.calls().call(0, "room_start", json::array({s}));
    // Set before the lobby calls and on_start, so a start() reached from inside them is refused.
    // It also ends the countdown loop in tick.
    _started = true;
    if (_lobby.is_ranked()) {
        _lobby.match_started();
    } else {
        _lobby.update_game({{"players", int(TeamSeats::players_of(_net.roster()).size())}, {"status", "playing"}});
    }
    if (on_start) on_start();
}

// The host writes its own choice under "1" directly; other peers ask through room_side. A side
// other than 0 or 1 clears the choice.
void WaitingRoom::choose_side(int side) {
    if (is_host()) {
        json s = _net.settings;
        if (!s["sides"].is_object()) s["sides"] = json::object();
        if (side == 0 || side == 1) s["sides"]["1"] = side;
        else s["sides"].erase("1");
        _net.settings = s;
        _sync();
        return;
    }
    _net.calls().call(1, "room_side", json::array({side}));
}

// Goes by the planned seats, so a machine without one gets false.
bool WaitingRoom::own_seat_ready() const {
    const int64_t me = _net.my_peer();
    for (const Seat& seat : seats())
        if (seat.peer == me) return seat.ready;
    return false;
}

void WaitingRoom::set_ready(bool ready) {
    if (!shows_controls()) return;
    _net.set_ready(ready);
}

void WaitingRoom::set_spectating(bool spectating) {
    if (!shows_controls() || is_host()) return;
    _net.calls().call(1, "room_spectate", json::array({spectating}));
}

// An empty lobby user owns nothing, and letter case is ignored as in the host's own check.
bool WaitingRoom::is_owner() const {
    auto it = _net.settings.find("owner");
    return it != _net.settings.end() && it->is_string() && !_lobby.user.empty() &&
           lower(it->get<std::string>()) == lower(_lobby.user);
}

// On the host the result tells whether the action succeeded; elsewhere true only means the request
// went out.
bool WaitingRoom::owner_request(const json& request) {
    if (!request.is_object() || !is_owner()) return false;
    if (is_host()) {
        std::string op = request.value("op", "");
        if (op == "options" && request.contains("options")) return _apply_as_host(request["options"]);
        if (op == "start") return start();
        return false;
    }
    json sent = request;
    // Removed from the copy, so the caller's record stays whole. With the key gone, the host
    // leaves its stored password untouched.
    if (sent.contains("options") && sent["options"].is_object()) sent["options"].erase("password");
    _net.calls().call(1, "room_owner", json::array({sent}));
    return true;
}

void WaitingRoom::answer_join(const json& from, bool ok) { _lobby.join_answer(from, ok); }

void WaitingRoom::tick(double seconds) {
    bool ranked = _lobby.is_ranked();
    if (ranked) _was_ranked = true;
    if (_was_ranked && !ranked && !_started) {
        // Cleared before the callback so that on_leave fires once for each ranked match that ends
        // before the start.
        _was_ranked = false;
        if (on_leave) on_leave("Ranked", "");
        return;
    }
    if (!_net.dedicated || !ranked || _started) return;
    if (TeamSeats::players_of(_net.roster()).size() < 2) {
        // Dropping below two players restarts the full delay and discards the part of a second
        // already gathered.
        _count = RANKED_START_DELAY;
        _count_clock = 0;
        return;
    }
    _count_clock += seconds;
    // The remainder carries over: frames of 0.4 and 0.7 s make 1.1, one step with 0.1 kept. A
    // single 2.5 s frame takes two steps, from 3 to 1, and keeps 0.5.
    while (_count_clock >= 1.0 && !_started) {
        _count_clock -= 1.0;
        if (--_count <= 0) _begin();
    }
}

}  // namespace qel
