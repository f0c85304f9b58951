/*
 * Plays one online match without a window, driven by repeated calls of frame(). Lobby messages
 * fill the public result fields and start the join of a relay room. Until a match exists, a frame
 * polls the lobby and the game connection and ticks the waiting room, whose start callback builds
 * the match and hangs it in the scene tree. After that a frame polls the lobby and runs the tree,
 * which asks _sample() for the local seat's input.
 */
#include "online/MatchHostPlayers.h"

#include "app/MatchAssembly.h"
#include <chrono>
#include <cstdlib>

#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "net/MultiplayerManager.h"
#include "online/BuildInfo.h"
#include "online/LobbyClient.h"
#include "online/LobbyMatchLink.h"
#include "online/WaitingRoom.h"
#include "spells/SpellBehaviours.h"

namespace qel::test {

namespace {

double wall_now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The static flag makes later calls return at once, so the build name of the first call holds for
// the whole process.
void MatchHostPlayer::prepare_process(const std::string& build) {
    static bool done = false;
    if (done) return;
    done = true;
    ::setenv("QEL_BUILD_ID", build.c_str(), 1);
    BuildInfo::set_current(BuildInfo::read_current());
    // The same records and behaviours as the match host's, or the peers part.
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    SpellBehaviours::register_all();
}

MatchHostPlayer::MatchHostPlayer(std::unique_ptr<LobbyClient> lobby_client)
    : lobby(std::move(lobby_client)), net(std::make_shared<MultiplayerManager>()) {
    net->local_player_name = lobby->user;
    net->build_id = BuildInfo::current().id;
    room = std::make_unique<WaitingRoom>(*net, *lobby, _registry);
    room->prebuild = [](int, int64_t) {};
    room->on_start = [this]() { _start_match(); };
    lobby->message.connect([this](const std::string& type, const nlohmann::json& msg) {
        if (type == "match_found") found = msg;
        if (type == "rating") rating = msg;
        if (type == "match_void") voided = msg;
        // A server-run ranked match, or the custom server game this player asked for.
        if ((type == "match_ready" && msg.value("server", false)) || type == "custom_ready")
            join(msg.value("relay", int64_t(0)));
    });
}

MatchHostPlayer::~MatchHostPlayer() {
    if (_game) _tree.root()->remove_child(_game);
    // _registry is declared after room, so default destruction would end it first. The reset ends
    // the waiting room while everything it was built on still lives.
    room.reset();
    net->disconnect_game();
}

void MatchHostPlayer::join(int64_t room) {
    // The first valid room wins: with relay_room at 7, join(9) does nothing. leave() does not zero
    // the field, so a repeated ready message cannot join again.
    if (relay_room != 0 || room <= 0) return;
    relay_room = room;
    net->join_game("", 0, relay_room, lobby.get());
}

void MatchHostPlayer::leave() {
    if (_game) _tree.root()->remove_child(_game);
    _game = nullptr;
    net->disconnect_game();
}

void MatchHostPlayer::frame() {
    lobby->poll();
    if (!_game) {
        net->poll();
        if (room) room->tick(0.0);
        return;
    }
    const double now = wall_now();
    // The first frame has no earlier time and counts as 1/60 s. Later gaps are capped, so a stall
    // of 2 s advances the tree by 0.25 s.
    const double delta = _last_wall < 0.0 ? 1.0 / 60.0 : std::min(0.25, now - _last_wall);
    _last_wall = now;
    _tree.run_frame(delta);
}

void MatchHostPlayer::_start_match() {
    if (_game) return;
    // The host's map with its seed, so the land is built here alike.
    const nlohmann::json settings = _registry.get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object());
    _registry.current_map_name = settings.value("map", std::string());
    _registry.current_map_data = net->map_data;
    // A peer of an online match without a window, as the root assembles it.
    MatchNeeds needs;
    needs.connection = net;
    needs.lobby = std::make_shared<LobbyMatchLink>(*lobby);
    needs.local_sample = [this](Game& game) { return _sample(game); };
    AssembledMatch assembled = MatchAssembly::build(MatchKind::LOCKSTEP_PEER, std::move(needs));
    std::unique_ptr<Game> g = std::move(assembled.game);
    change_ports(*g, [&](MatchPorts& p) { p.registry = &_registry; });
    // The stand-in keeps its input log only where the test reads it, and
    // leaves no replay file beside the test's own.
    change_setup(*g, [&](MatchSetup& s) { s.record_input = record; });
    change_ports(*g, [&](MatchPorts& p) { p.make_recorder = nullptr; });
    // The tree takes ownership here; _game is a plain pointer, which leave() must null after
    // removing the node.
    _game = _tree.root()->add(std::move(g));
}

nlohmann::json MatchHostPlayer::_sample(Game& g) {
    const int seat = g.local_seat();
    if (!_seat_bot && g.ports().bot_factory && seat >= 0) _seat_bot = g.ports().bot_factory(seat, 1, 0, 1);
    const bool mine = g.turns().seat() == seat && !g.state().game_over;
    // Many samples fall within one turn, so a turn counts when its number changes. Own turns
    // numbered 0, 2 and 4 make _turns_seen 1, 2 and 3.
    if (mine && g.turns().number() != _last_turn) {
        _last_turn = g.turns().number();
        ++_turns_seen;
    }
    nlohmann::json sample =
        _seat_bot && mine ? _seat_bot->sample(g) : nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()});
    // The resignation goes into the action list at index 5, once. A sample of another shape is
    // passed on unchanged and the next one is tried.
    if (mine && resign_on_turn > 0 && _turns_seen >= resign_on_turn && !_resigned && sample.is_array() &&
        sample.size() >= 6 && sample[5].is_array()) {
        _resigned = true;
        sample[5].push_back(nlohmann::json::array({"resign", nlohmann::json::array({seat})}));
    }
    return sample;
}

}  // namespace qel::test
