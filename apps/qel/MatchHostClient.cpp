/*
 * Runs a lobby's match without a window. frame drives everything: it polls the connection, ticks
 * the waiting room and runs the scene tree; the room's on_start callback builds the game into that
 * tree. _game is null before a match and after stop_match, and the queries then answer zero, false
 * or an empty value. Settings and map must be stored before host_dedicated, which puts both on the
 * connection. stats reports the timings that the last frame left behind.
 */
#include "MatchHostClient.h"

#include <cxxabi.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <typeinfo>

#include "app/MatchAssembly.h"
#include "bot/BotClock.h"
#include "bot/BotSeating.h"
#include "core/ContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "net/MultiplayerManager.h"
#include "online/BuildInfo.h"
#include "online/LobbyClient.h"
#include "online/LobbyMatchLink.h"
#include "online/WaitingRoom.h"
#include "platform/log/Log.h"
#include "progression/MatchProgression.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

using Ms = std::chrono::duration<double, std::milli>;

constexpr const char* SPELL_PREFIX = "spell:";
constexpr const char* MAP_PREFIX = "map:";
// How deep the spell folders are searched for records.
constexpr int SPELL_FOLDER_DEPTH = 3;

// Gives the node's dynamic type without the namespace, so qel::Game reads "Game". The demangled
// text is allocated with malloc and must be freed here; when demangling fails the pointer is null,
// which free accepts, and the raw name is used.
std::string kind_of(const Node& node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(node).name();
    std::free(name);
    if (out.rfind("qel::", 0) == 0) out = out.substr(5);
    return out;
}

// Leaves out the node itself, so a total for a whole tree needs 1 added.
int64_t count_below(const Node& node) {
    int64_t n = 0;
    for (const auto& child : node.children()) n += 1 + count_below(*child);
    return n;
}

void count_kinds(const Node& node, std::map<std::string, int64_t>& kinds) {
    for (const auto& child : node.children()) {
        ++kinds[kind_of(*child)];
        count_kinds(*child, kinds);
    }
}

// Writes a parent before its children and stops at depth 2: the starting node, its children and
// its grandchildren. Deeper nodes appear only in the counts.
void tree_rows(const Node& node, int depth, std::vector<MatchHostGame::Stats::TreeNode>& out) {
    out.push_back({depth, node.name(), kind_of(node), "", count_below(node), node.can_process()});
    if (depth >= 2) return;
    for (const auto& child : node.children()) tree_rows(*child, depth + 1, out);
}

// Spell records live in the books' and the familiars' folders; the
// folder's own files (the description table) are no records.
void list_spells(const ContentDir& dir, const std::string& folder, int depth, std::vector<std::string>& out,
                 bool records = false) {
    // False for the top folder and true for each one below it. Starting with depth 3, records come
    // from one, two and three folders down.
    if (records)
        for (const std::string& file : dir.files(folder, "json")) out.push_back(SPELL_PREFIX + folder + "/" + file);
    if (depth <= 0) return;
    for (const std::string& sub : dir.dirs(folder)) list_spells(dir, folder + "/" + sub, depth - 1, out, true);
}

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    // statm counts pages, hence the page size: 25600 resident pages of 4096 bytes are 100 MB.
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

MatchHostClient::MatchHostClient(LobbyClient& lobby)
    : _lobby(lobby), _registry(MapRegistry::instance()), _net(std::make_shared<MultiplayerManager>()) {
    _net->local_player_name = "Match Server";
    _net->build_id = BuildInfo::current().id;
}

MatchHostClient::~MatchHostClient() {
    // Taken down in the reverse of the order they were built: the game, the room that works on the
    // connection, then the connection.
    stop_match();
    _room.reset();
    _net->disconnect_game();
}

void MatchHostClient::frame(double wall_delta) {
    auto began = std::chrono::steady_clock::now();
    // Polled here only while there is no game; a game is given the same connection when it is
    // built.
    if (!_game) _net->poll();
    if (_room) _room->tick(wall_delta);
    auto tree_began = std::chrono::steady_clock::now();
    // With _fps at 0 or below, a running game goes through run_frame_ticks with its own tick
    // limit. The waiting room still gets ordinary frames.
    if (_fps <= 0 && _game) _tree.run_frame_ticks(DRAIN_TICKS_PER_FRAME, wall_delta);
    else _tree.run_frame(wall_delta);
    // Tested after the tree has run, since the game may have been built by the room's tick in this
    // same frame. The flag keeps _server_mode to a single call.
    if (_game && _game->game_started() && !_server_mode_done) {
        _server_mode_done = true;
        _game->_server_mode();
    }
    auto done = std::chrono::steady_clock::now();
    _tree_ms = Ms(done - tree_began).count();
    // The tree's share is taken off: 5 ms in all with 3 ms in the tree leaves 2 ms.
    _frame_ms = Ms(done - began).count() - _tree_ms;
    ++_fps_frames;
    _fps_clock += wall_delta;
    // Measured on the caller's wall_delta, so the count shown changes about once a second and
    // holds its old value in between.
    if (_fps_clock >= 1.0) {
        _fps_shown = _fps_frames;
        _fps_frames = 0;
        _fps_clock = 0.0;
    }
}

std::vector<std::string> MatchHostClient::classic_maps() { return _registry.get_classic_map_names(); }

bool MatchHostClient::knows_map(const std::string& name) { return _registry.has_map(name); }

void MatchHostClient::force_map_seed(int64_t seed) { _registry.debug_force_seed = seed; }

void MatchHostClient::select_map(const std::string& name) { _registry.select_map(name); }

// Kept in two places: the registry's copy is for readers of its meta data, and _settings is what
// host_dedicated gives the connection.
void MatchHostClient::store_settings(const nlohmann::json& settings) {
    _settings = settings;
    _registry.set_meta(MapRegistry::GAME_SETTINGS, settings);
}

std::string MatchHostClient::host_dedicated(int port, bool through_relay) {
    const int rc = _net->host_dedicated(static_cast<uint16_t>(port), through_relay ? &_lobby : nullptr);
    if (rc != MultiplayerManager::OK) return "cannot host (error " + std::to_string(rc) + ")";
    // Reached only when hosting has succeeded, and filled from what is stored at that moment.
    _net->settings = _settings;
    _net->map_data = _registry.current_map_data;
    return "";
}

void MatchHostClient::end_game_connection() { _net->disconnect_game(); }

bool MatchHostClient::game_connection_open() { return _net->open(); }

void MatchHostClient::read_game_connection() { _net->poll(); }

void MatchHostClient::load_waiting_room() {
    // Lets show_waiting_room follow load_waiting_room without building a second room.
    if (_room) return;
    _room = std::make_unique<WaitingRoom>(*_net, _lobby, _registry);
    _room->on_start = [this]() { _start_match(); };
    _room->on_leave = [](const std::string&, const std::string& toast) {
        Log::info("MATCH ", "the lobby's match ended before it began", toast.empty() ? "" : ": ", toast);
    };
}

void MatchHostClient::show_waiting_room() {
    // The connection carries the stored settings to every peer that joins.
    load_waiting_room();
}

void MatchHostClient::_start_match() {
    // A repeated start signal leaves the running game as it is.
    if (_game) return;
    MatchNeeds needs;
    needs.connection = _net;
    needs.lobby = std::make_shared<LobbyMatchLink>(_lobby);
    _game = _tree.root()->add(MatchAssembly::build(MatchKind::MATCH_HOST, std::move(needs)).game);
}

bool MatchHostClient::match_started() { return _game && _game->game_started(); }

int64_t MatchHostClient::players() { return _game ? _game->seat_count() : 0; }

int64_t MatchHostClient::sim_seed() { return _game ? _game->setup().sim_seed : 0; }

int64_t MatchHostClient::connected_players() {
    int64_t n = 0;
    // The server's own entry and spectators are left out; an entry without "spectating" counts as
    // a player.
    for (const auto& [peer, entry] : _net->connected_players)
        if (peer != _net->my_peer() && !entry.value("spectating", false)) ++n;
    return n;
}

int64_t MatchHostClient::tick() { return _game ? _game->state().sim_frame : 0; }

bool MatchHostClient::match_over() { return _game && _game->state().game_over; }

bool MatchHostClient::desync() { return _game && _game->play_log().desynced(); }

std::string MatchHostClient::dead_flags() {
    nlohmann::json flags = nlohmann::json::array();
    if (_game)
        for (bool dead : _game->dead_flags()) flags.push_back(dead);
    return flags.dump();
}

// Lists seat numbers, not flags: false, true, true becomes "[1,2]". Without a game the text is
// "[]".
std::string MatchHostClient::resigned_seats() {
    nlohmann::json seats = nlohmann::json::array();
    if (_game)
        for (size_t s = 0; s < _game->state().resigned.size(); ++s)
            if (_game->state().resigned[s]) seats.push_back(s);
    return seats.dump();
}

nlohmann::json MatchHostClient::result_report() { return _game ? _game->result_report() : nlohmann::json::object(); }

// Hands out each turn's hashes once. _hashes_taken remembers how far earlier calls got: with 5
// turns logged and 3 taken, this call returns turns 3 and 4, and the next returns none until the
// log grows.
std::vector<MatchHostGame::TurnHash> MatchHostClient::take_turn_hashes() {
    std::vector<TurnHash> out;
    if (!_game) return out;
    for (; _hashes_taken < _game->play_log().turn_hashes().size(); ++_hashes_taken) {
        const auto& h = _game->play_log().turn_hashes()[_hashes_taken];
        // Entries 0 and 1 of the log's row change places on the way out.
        out.push_back({static_cast<int64_t>(_hashes_taken), h[1], h[0], h[2]});
    }
    return out;
}

// Processing is switched off before the node leaves the tree, and clearing the pointer returns the
// queries to their empty answers. Calling it again does nothing, so the destructor can call it
// after an earlier stop.
void MatchHostClient::stop_match() {
    if (!_game) return;
    _game->set_process(false);
    _game->set_fixed_process(false);
    _tree.root()->remove_child(_game);
    _game = nullptr;
}

// Each name carries a prefix that tells warm_load which loader to use. Without a content folder
// only the maps are listed.
std::vector<std::string> MatchHostClient::warm_list() {
    std::vector<std::string> names;
    if (const ContentDir* dir = SpellLoader::content()) list_spells(*dir, "Spells", SPELL_FOLDER_DEPTH, names);
    for (const std::string& map : _registry.get_classic_map_names()) names.push_back(MAP_PREFIX + map);
    return names;
}

void MatchHostClient::warm_load(const std::string& name) {
    if (name.rfind(SPELL_PREFIX, 0) == 0) {
        // The loader gets the name without its prefix. A spell is noted only if fetch returned
        // something, while a map is noted without a check; a name with neither prefix is ignored.
        if (SpellLoader::fetch(name.substr(std::string(SPELL_PREFIX).size()))) _warmed.push_back(name);
    } else if (name.rfind(MAP_PREFIX, 0) == 0) {
        _registry.get_map_sync_data(name.substr(std::string(MAP_PREFIX).size()));
        _warmed.push_back(name);
    }
}

MatchHostGame::Stats MatchHostClient::stats() {
    Stats st;
    st.static_mb = resident_mb();
    // The root is added by hand because count_below leaves it out. With 40 nodes and 10 warmed
    // names, objects is 50.
    st.nodes = 1 + count_below(*_tree.root());
    st.objects = st.nodes + static_cast<int64_t>(_warmed.size());
    st.resources = static_cast<int64_t>(_warmed.size());
    st.fps = _fps_shown;
    st.process_ms = _frame_ms;
    st.physics_ms = _tree_ms;
    if (_game) {
        count_kinds(*_game, st.nodes_by_kind);
        tree_rows(*_game, 0, st.tree);
    }
    for (const std::string& name : _warmed) {
        Stats::Loaded file;
        // Cuts at the first colon, the end of the prefix, so a later colon in the name stays.
        file.path = name.substr(name.find(':') + 1);
        st.loaded.push_back(std::move(file));
    }
    return st;
}

}  // namespace qel
