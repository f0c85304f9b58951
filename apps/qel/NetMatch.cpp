#include "NetMatch.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <thread>

#include "ArenaChoice.h"
#include "ScriptedSeat.h"
#include "app/MatchAssembly.h"
#include "bot/BotSeating.h"
#include "core/Loadout.h"
#include "match/Game.h"
#include "net/MultiplayerManager.h"
#include "platform/det/DetHasher.h"
#include "platform/log/Log.h"
#include "platform/net/EnetPeer.h"
#include "platform/net/NetLag.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "replay/ReplayFile.h"
#include "replay/ResimProbe.h"
#include "platform/io/UserPaths.h"
#include "units/SeatDressing.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

// Waiting for the seats or the host's settings gives up after this long.
constexpr double WAIT_SECONDS = 120.0;
// Ticks a match may run past its end before the run stops (the last hashes go out).
constexpr int64_t TAIL_TICKS = 120;
constexpr int64_t MAX_TICKS = 60LL * 60 * 60;
// After the last tick: how long the host waits for its peers to reach it and
// leave, and how long a joiner lets its last batch go before it closes the link.
constexpr double LEAVE_WAIT_SECONDS = 60.0;
constexpr double DRAIN_SECONDS = 0.5;

double now_s() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<PacketPeer> with_lag(std::unique_ptr<EnetPeer> p) {
    if (!p) return nullptr;
    if (std::optional<NetLagConfig> lag = NetLag::from_env())
        return std::make_unique<LaggedPeer>(
            std::move(p), *lag, []() { return now_s() * 1000.0; }, static_cast<uint32_t>(::getpid()));
    return p;
}

void nap() { std::this_thread::sleep_for(std::chrono::microseconds(500)); }

int64_t hash_of_turns(const Game& g) {
    std::vector<int64_t> flat;
    for (const auto& h : g.play_log().turn_hashes()) flat.insert(flat.end(), h.begin(), h.end());
    return DetHasher::hash_ints(flat);
}

}  // namespace

int NetMatch::run_headless(const ClientOptions& o) {
    auto mm = std::make_shared<MultiplayerManager>();
    mm->local_player_name = o.name.empty() ? (o.host ? "Host" : "Guest") : o.name;
    // The saved wendrel and spellbook travel in the roster entry.
    mm->local_outfit = SeatDressing::saved_outfit_record();
    mm->local_loadout = Loadout::saved_ids();
    nlohmann::json settings = o.settings;
    MapRegistry& reg = MapRegistry::instance();
    if (o.host) {
        // The settings name the arena, so the joiner builds the same one.
        ArenaChoice::apply(reg, settings, o.map_type);
        auto peer = EnetPeer::host(static_cast<uint16_t>(o.port));
        if (!peer) return 1;
        mm->start(with_lag(std::move(peer)));
        const int seats = settings.value("players", 2);
        if (!settings.contains("sim_seed")) settings["sim_seed"] = static_cast<int64_t>(now_s() * 1000.0) & 0xffffff;
        settings["players"] = seats;
        std::printf("hosting on port %d for %d seats\n", o.port, seats);
        std::fflush(stdout);
        const double started = now_s();
        while (static_cast<int>(mm->connected_players.size()) < seats) {
            if (now_s() - started > WAIT_SECONDS) {
                std::fprintf(stderr, "qel: the seats never filled\n");
                return 1;
            }
            mm->poll();
            nap();
        }
        mm->sync_settings(settings, nlohmann::json::object());
    } else {
        mm->start(with_lag(EnetPeer::connect(o.join_address, static_cast<uint16_t>(o.port))));
        if (!mm->peer()) return 1;
        const double started = now_s();
        while (mm->settings.empty()) {
            if (now_s() - started > WAIT_SECONDS || (!mm->open() && now_s() - started > 10.0) || !mm->refusal.empty()) {
                std::fprintf(stderr, "qel: no game at %s:%d\n", o.join_address.c_str(), o.port);
                return 1;
            }
            mm->poll();
            nap();
        }
        settings = mm->settings;
        ArenaChoice::apply(reg, settings, -1);
    }
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
    SceneTree tree;
    HeadlessDriver driver(tree);
    MatchNeeds needs;
    needs.connection = mm;
    // Bot seats of an online match think on its host (a headless run counts its clock).
    needs.dedicated_host = mm->dedicated;
    needs.trace_path = o.trace_path;
    needs.trace_exact = o.trace_exact;
    auto seat = std::make_shared<ScriptedSeat>();
    needs.local_sample = [seat](Game& game) { return seat->next(game); };
    // Only the host seats computer players: a joiner's bots come in the host's samples.
    needs.thinks_for_bots = o.host;
    // A late land check or a resync starts the match again on this
    // connection, once the frame that asked for it is over.
    bool reload_due = false;
    needs.reload_screen = [&reload_due] { reload_due = true; };
    Game* game = tree.root()->add(MatchAssembly::build(MatchKind::LOCKSTEP_PEER, needs).game);
    // Every peer stops at the same tick: the verdict's tick is the same
    // everywhere, and the tail after it is counted in ticks, not time.
    int64_t over_at = -1;
    for (int64_t frame = 0; frame < MAX_TICKS; ++frame) {
        const int64_t before = game->state().sim_frame;
        driver.run_ticks(1);
        if (reload_due) {
            reload_due = false;
            Log::info("Loading the match anew");
            tree.root()->remove_child(game);
            game = tree.root()->add(MatchAssembly::build(MatchKind::LOCKSTEP_PEER, needs).game);
            over_at = -1;
            continue;
        }
        if (game->startup_failed() || game->left_match() || !mm->peer()) break;
        if (game->state().game_over && over_at < 0) over_at = game->state().sim_frame;
        if (over_at >= 0 && game->state().sim_frame >= over_at + TAIL_TICKS) break;
        if (game->state().sim_frame == before) nap();
    }
    if (!game->game_started()) {
        std::fprintf(stderr, "qel: the match could not start\n");
        return 1;
    }
    // What this machine played of the tail goes out now: a peer still short
    // of the last tick needs it.
    game->_flush_net_out(true);
    // The peers' leaving is logged while the link closes; the result is
    // printed after it, so every machine's output ends with the same lines.
    _close_after_match(*mm, o.host);
    std::printf("%s\nturn_hashes=%016" PRIx64 " (%zu)\ndesynced=%d\n", game->verdict_line().c_str(),
                static_cast<uint64_t>(hash_of_turns(*game)), game->play_log().turn_hashes().size(),
                game->play_log().desynced() ? 1 : 0);
    std::fflush(stdout);
    return game->state().game_over ? 0 : 1;
}

void NetMatch::_close_after_match(MultiplayerManager& mm, bool host) {
    const double started = now_s();
    if (host) {
        // The host relays every peer's samples, so it stays until each peer
        // has reached the last tick and left.
        while (mm.open() && mm.connected_players.size() > 1 && now_s() - started < LEAVE_WAIT_SECONDS) {
            mm.poll();
            nap();
        }
        return;
    }
    // Let the last batch leave before the link closes.
    while (now_s() - started < DRAIN_SECONDS) {
        mm.poll();
        nap();
    }
    mm.disconnect_game();
}

int NetMatch::run_replay(const ClientOptions& o) {
    const nlohmann::json file = ReplayFile::read(o.replay_path);
    if (!file.is_object() || !file.contains("data") || !file["data"].is_object() || !file["data"].contains("input") ||
        !file["data"]["input"].is_object()) {
        std::fprintf(stderr, "qel: %s is not a replay this game can play\n", o.replay_path.c_str());
        return 2;
    }
    nlohmann::json input = file["data"]["input"];
    // Matched or differed says nothing without recorded states to compare.
    if (!ResimProbe::has_checks(input)) {
        std::fprintf(stderr, "qel: %s records no states to check its re-play against\n", o.replay_path.c_str());
        return 2;
    }
    if (file["data"].contains("snapshot") && file["data"]["snapshot"].is_object())
        input["terrain"] = file["data"]["snapshot"].value("terrain", nlohmann::json::binary({}));
    MapRegistry& reg = MapRegistry::instance();
    nlohmann::json settings = input.value("settings", nlohmann::json::object());
    ArenaChoice::apply(reg, settings, -1);
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
    reg.set_meta(MapRegistry::INPUT_REPLAY, input);
    SceneTree tree;
    HeadlessDriver driver(tree);
    MatchNeeds needs;
    needs.trace_path = o.trace_path;
    needs.trace_exact = o.trace_exact;
    auto g = MatchAssembly::build(MatchKind::INPUT_REPLAY, std::move(needs)).game;
    Game* game = tree.root()->add(std::move(g));
    driver.run_until([&]() { return game->startup_failed() || (game->game_started() && game->log_replay().ended()); },
                     MAX_TICKS);
    if (game->startup_failed()) return 1;
    std::printf("%s\n%s\n", game->play_log().desynced() ? "DIFFERED from the recording" : "matched the recording",
                game->verdict_line().c_str());
    return game->play_log().desynced() ? 1 : 0;
}

int NetMatch::run_probe(const std::vector<std::string>& args) {
    std::optional<ResimRequest> req = ResimProbe::from_args(args);
    if (!req) req = ResimProbe::from_file(UserPaths::user_dir());
    if (!req) return -1;
    MapRegistry& reg = MapRegistry::instance();
    if (!ResimProbe::start(*req, reg)) return 2;
    // The arena the recorded match named.
    nlohmann::json settings = reg.get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object());
    ArenaChoice::apply(reg, settings, -1);
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
    SceneTree tree;
    HeadlessDriver driver(tree);
    bool quit = false;
    int code = 1;  // a run that never reached its verdict
    MatchNeeds needs;
    needs.quit_program = [&quit, &code](int c) {
        quit = true;
        code = c;
    };
    auto g = MatchAssembly::build(MatchKind::RESIM_PROBE, std::move(needs)).game;
    Game* game = tree.root()->add(std::move(g));
    driver.run_until([&]() { return quit || game->startup_failed(); }, MAX_TICKS);
    return game->startup_failed() ? 1 : code;
}

}  // namespace qel
