/*
 * Runs at most one online game at a time, from the request to the lobby until it is left. Lobby
 * messages arrive in _on_message(), which opens a connection as host or joiner and usually a
 * waiting room on top of it. frame() polls the connection, reports refusals, and starts the match
 * for a watcher who has no room. Every new game begins with _fresh_net(), and every ending goes
 * through _retire(), which parks the old objects for a while instead of destroying them at once.
 */
#include "menu/OnlineGames.h"

#include <algorithm>

#include "core/Loadout.h"
#include "forms/StaffMode.h"
#include "net/MultiplayerManager.h"
#include "net/RelayPeer.h"
#include "online/BuildInfo.h"
#include "online/LobbyClient.h"
#include "online/WaitingRoom.h"
#include "platform/log/Log.h"
#include "units/SeatDressing.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

using json = nlohmann::json;

int64_t whole(const json& msg, const char* key, int64_t def = 0) {
    auto it = msg.find(key);
    // Numbers with a fraction part count as missing and give the default.
    return it != msg.end() && it->is_number_integer() ? it->get<int64_t>() : def;
}

std::string text(const json& msg, const char* key) {
    auto it = msg.find(key);
    return it != msg.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

OnlineGames::OnlineGames(LobbyClient& lobby, MapRegistry& registry) : _lobby(lobby), _registry(registry) {
    _slot = _lobby.message.connect([this](const std::string& type, const json& msg) { _on_message(type, msg); });
}

OnlineGames::~OnlineGames() {
    _lobby.message.disconnect(_slot);
    // The room was built on *_net, so it goes before the connection is closed.
    _room.reset();
    if (_net) _net->disconnect_game();
}

void OnlineGames::_retire() {
    if (_room) {
        _room->on_start = nullptr;
        _room->on_leave = nullptr;
        _room->on_join_request = nullptr;
    }
    if (_net) _net->disconnect_game();
    // Parked rather than destroyed, because the caller may still be inside one of the two, as when
    // frame() polls the connection, and the room screen refers to the room until the menu replaces
    // it.
    if (_room || _net) _retiring.push_back({std::move(_room), std::move(_net)});
    _room.reset();
    _net.reset();
}

void OnlineGames::_fresh_net(bool watch) {
    // The previous game is given up first, so two connections are never open together. The flags
    // are reset below, which is why callers set _hosting only after this call.
    _retire();
    _net = std::make_shared<MultiplayerManager>();
    _net->local_player_name = _lobby.user.empty() ? std::string("Player") : _lobby.user;
    _net->build_id = BuildInfo::current().id;
    _net->spectating_v = watch;
    // A staff account's wish for the staff form travels in its roster entry.
    _net->local_arcane = _lobby.is_staff() && StaffMode::wanted();
    // The saved wendrel and spellbook travel in the roster entry too.
    _net->local_outfit = SeatDressing::saved_outfit_record();
    _net->local_loadout = Loadout::saved_ids();
    _watching = watch;
    _started = false;
    _hosting = false;
}

void OnlineGames::host_custom(const json& listing) {
    if (!_lobby.is_logged_in()) return;
    _fresh_net(false);
    if (_net->host_game(DIRECT_PORT, _lobby.relay_supported() ? &_lobby : nullptr) != MultiplayerManager::OK) {
        _fail("Could not open a game on port " + std::to_string(DIRECT_PORT) + ".");
        return;
    }
    // Set only once the port is open: a failure above must not make _fail() close a listing that
    // was never made.
    _hosting = true;
    _lobby.host_game(listing);
    const int64_t max = listing.is_object() ? whole(listing, "max", 2) : 2;
    // The seat count is kept between 2 and 6: a listing with 9 gives 6, and one without "max"
    // gives 2. It must be in place before the room opens.
    _net->settings = {{"players", std::clamp<int64_t>(max, 2, 6)}};
    _open_room();
}

void OnlineGames::join(int64_t id, const std::string& password, bool watch) {
    if (!_lobby.is_logged_in() || id <= 0) return;
    // Remembers which game was asked for; the lobby's answer is acted on only while this is set.
    _asked = id;
    _asked_watch = watch;
    _lobby.join_private(id, password, watch);
}

void OnlineGames::ask(int64_t id) {
    if (!_lobby.is_logged_in() || id <= 0) return;
    _asked = id;
    _asked_watch = false;
    _lobby.ask_join(id);
}

void OnlineGames::rejoin(const json& offer) {
    const int64_t room = offer.is_object() ? whole(offer, "room") : 0;
    if (room <= 0 || !_lobby.relay_supported() || !_lobby.is_online()) {
        _fail(NO_CONNECTION);
        return;
    }
    // The offer is spent: the menu built after this match does not offer it again.
    _lobby.rejoin_offer = json::object();
    // Back as a watcher that catches up and then reclaims its seat.
    _fresh_net(true);
    auto relay = std::make_unique<RelayPeer>(_lobby);
    relay->join_room(room, true);
    _net->start(std::move(relay), true);
    // After the start, which clears it: the match reclaims the seat instead of only watching.
    _net->set_rejoin_state(1);
}

void OnlineGames::_on_message(const std::string& type, const json& msg) {
    if (type == "game_access") {
        // An answer for a game asked for earlier and since replaced by another request is ignored.
        if (_asked == 0 || whole(msg, "id") != _asked) return;
        _asked = 0;
        _connect(text(msg, "ip"), whole(msg, "port", DIRECT_PORT), whole(msg, "relay"), msg.value("watch", false));
    } else if (type == "join_denied") {
        if (_asked == 0) return;
        _asked = 0;
        _fail(JOIN_DENIED);
    } else if (type == "error") {
        // A refusal of the game this machine asked for.
        if (_asked == 0) return;
        // Cleared before _fail(), so one request reports one refusal. Errors that arrive with
        // nothing asked for are left alone.
        _asked = 0;
        _fail(text(msg, "reason"));
    } else if (type == "match_found") {
        _on_match_found(msg);
    } else if (type == "match_ready") {
        // The host already has its connection from "match_found", so only the joiner goes on here.
        if (_net || !_lobby.is_ranked()) return;
        _connect(text(msg, "ip"), whole(msg, "port", DIRECT_PORT), whole(msg, "relay"), false);
    } else if (type == "custom_ready") {
        if (_net) return;
        // With no address, this works by relay alone; a relay id of 0 ends in _connect()'s failure
        // branch.
        _connect("", 0, whole(msg, "relay"), false);
    }
}

void OnlineGames::_on_match_found(const json& msg) {
    if (text(msg, "role") != "host" || msg.value("server", false)) return;  // the joiner waits for "match_ready"
    _fresh_net(false);
    if (_net->host_game(DIRECT_PORT, _lobby.relay_supported() ? &_lobby : nullptr) != MultiplayerManager::OK) {
        _fail("Could not open a game on port " + std::to_string(DIRECT_PORT) + ".");
        return;
    }
    _ranked_map = text(msg, "map");
    // The lobby is not told yet: frame() announces the match once the connection can be reached.
    _ranked_host_due = true;
    json settings = {{"players", 2}, {"rated", true}};
    // Optional settings are copied only when they have the expected type; otherwise the key stays
    // absent.
    if (msg.contains("turn_time") && msg["turn_time"].is_number()) settings["turn_time"] = msg["turn_time"];
    if (msg.contains("arena_books") && msg["arena_books"].is_object() && !msg["arena_books"].empty())
        settings["arena_books"] = msg["arena_books"];
    _net->settings = settings;
    _open_room();
}

void OnlineGames::_connect(const std::string& ip, int64_t port, int64_t relay, bool watch) {
    _fresh_net(watch);
    const bool by_relay = relay > 0 && _lobby.relay_supported();
    // The port range is checked before the cast, which would wrap: 70000 would become 4464. The
    // order of the conditions matters, as join_game() runs only when the earlier ones pass.
    if ((!by_relay && ip.empty()) || port < 0 || port > 65535 ||
        _net->join_game(ip, static_cast<uint16_t>(port), by_relay ? relay : 0, by_relay ? &_lobby : nullptr) !=
            MultiplayerManager::OK) {
        _fail(NO_CONNECTION);
        return;
    }
    // Watching a running game needs no room: the match catches up from the host.
    bool playing = false;
    for (const json& g : _lobby.games)
        if (g.is_object() && whole(g, "relay") == relay && relay > 0) playing = text(g, "status") == "playing";
    // No room is opened; frame() starts the match when the connection opens.
    if (watch && playing) return;
    _open_room();
}

void OnlineGames::_open_room() {
    _room = std::make_unique<WaitingRoom>(*_net, _lobby, _registry);
    _room->on_start = [this] {
        _started = true;
        if (match_starting) match_starting();
    };
    _room->on_leave = [this](const std::string& tab, const std::string& toast) {
        leave(_watching);
        if (back_to_menu) back_to_menu(tab, toast);
    };
    if (room_opened) room_opened();
}

void OnlineGames::frame(double seconds) {
    // Each call destroys the batch parked before the last one, so retired objects survive at least
    // one full round of frames. While this method is not called, they simply stay.
    _retired = std::move(_retiring);
    _retiring.clear();
    if (!_net) return;
    _net->poll();
    // Polling can end the game and reset the pointer, so it is tested again.
    if (!_net) return;
    if (!_net->refusal.empty()) {
        // Copied first, because _fail() gives up the connection that owns the string.
        const std::string why = _net->refusal;
        _fail(why);
        return;
    }
    if (_ranked_host_due) {
        const auto* relay = dynamic_cast<const RelayPeer*>(_net->peer());
        // A direct host is announced at once. A relay host waits until its room has an id, since
        // joiners could not be sent there earlier.
        if (!relay || relay->room > 0) {
            _ranked_host_due = false;
            _lobby.match_hosting(DIRECT_PORT, _ranked_map);
        }
    }
    if (_watching && !_room && !_started && _net->open()) {
        _started = true;
        // Clears the settings of an earlier match, so the watcher starts from an empty record.
        _registry.set_meta(MapRegistry::GAME_SETTINGS, json::object());
        if (match_starting) match_starting();
        return;
    }
    if (_room && !_started) _room->tick(seconds);
}

std::string OnlineGames::leave(bool watching, bool decided) {
    // Read before the calls below, so the tab reflects the state in which the game was played.
    const bool ranked = _lobby.is_ranked();
    // A decided match is already over, so the lobby is not told that this player left.
    if (!decided) _lobby.match_leave();
    if (_hosting && _lobby.is_logged_in()) _lobby.close_game();
    _retire();
    _hosting = _started = _ranked_host_due = false;
    _asked = 0;
    // Watching takes precedence: someone who watched gets "Home" even while the lobby says ranked.
    return watching ? "Home" : ranked ? "Ranked" : "Custom";
}

void OnlineGames::_fail(const std::string& text_shown) {
    Log::warn("ONLINE ", "a game could not be opened: ", text_shown);
    const bool was_hosting = _hosting;
    _retire();
    if (was_hosting && _lobby.is_logged_in()) _lobby.close_game();
    _hosting = _started = _ranked_host_due = false;
    // The flags are reset before this call, so the handler finds no game in progress.
    if (back_to_menu) back_to_menu("Custom", text_shown);
}

}  // namespace qel
