/*
 * Brings a match from its stored settings to its first turn as one long coroutine, whose steps run
 * in a fixed order because later ones read what earlier ones settled. Replay input and settings
 * come first, then seed and online flags, then the land, then seats, recorder and first turn. The
 * registry carries requests in as meta entries; the match's setup, the connection and a few flags
 * about the land carry results between steps. Watchers, joining peers and replays branch off to
 * wait for or load another land. A joining peer whose land is still unproven finishes its check in
 * a second coroutine.
 */
#include "match/MatchStartup.h"

#include <algorithm>

#include "core/Loadout.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "core/Tuning.h"
#include "match/ArenaScene.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/HostArena.h"
#include "match/InputLog.h"
#include "match/MatchViews.h"
#include "match/UnitTicker.h"
#include "platform/det/DetHasher.h"
#include "platform/image/PngCodec.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "platform/scene/SceneTree.h"
#include "world/ArenaSelection.h"
#include "world/ClassicTerrainGen.h"
#include "world/MapDataRecord.h"
#include "world/MapGenerator.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

// A registry handed in through the ports wins; the shared instance serves only when that pointer
// is null.
MapRegistry& reg_of(MapRegistry* r) { return r ? *r : MapRegistry::instance(); }

// A missing key, a value that is no string and a record that is no object all give "", so callers
// need to test only for emptiness.
std::string string_of(const nlohmann::json& rec, const char* key) {
    const auto it = rec.find(key);
    return it != rec.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A picture kept as a list of byte values (replay records); wrong entries count as 0.
std::vector<uint8_t> bytes_of(const nlohmann::json& rec, const char* key) {
    std::vector<uint8_t> out;
    const auto it = rec.find(key);
    // A replay file keeps pictures as bytes, a record as a list of them.
    if (it != rec.end() && it->is_binary()) return std::vector<uint8_t>(it->get_binary());
    // Neither bytes nor a list gives an empty result, which callers take as "no picture here".
    if (it == rec.end() || !it->is_array()) return out;
    out.reserve(it->size());
    // Only the low eight bits are kept, so an entry of 300 becomes 44 and not an error.
    for (const auto& b : *it) out.push_back(static_cast<uint8_t>(GameSettings::to_int(b, 0) & 0xff));
    return out;
}

}  // namespace

// Each co_await hands control back, so connection, snapshot and land are asked for again after a
// wait and not remembered from before it. _step holds the number of the step last entered. An
// early co_return ends start-up for good: those before step 29 leave _started unset, while a
// picture replay leaves right after it is set.
Sequence MatchStartup::run() {
    Game& g = _g;
    MapRegistry& reg = reg_of(g.ports().registry);
    // 1. Bindings: the unit mask answers from this match.
    _step = 1;
    if (reg.has_meta(MapRegistry::RESIM_PROBE)) g.log_replay().start_probe();
    g.world().unit_mask().set_game(&g.match_surface());
    // 2. The shots' and the lasting pieces' steppers.
    _step = 2;
    g.ports().services->add_shot_steppers(g);
    // The settings, as the match's own copy (no password).
    g.settled_setup().settings =
        GameSettings::sanitized(reg.get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object()));
    // 3. Replay detection: an input replay record handed over directly.
    _step = 3;
    // A record handed over directly takes precedence: when one is present, even a refused one, a
    // replay path is not looked at in this step.
    if (reg.has_meta(MapRegistry::INPUT_REPLAY)) {
        nlohmann::json rec = reg.get_meta(MapRegistry::INPUT_REPLAY);
        // Removed before the record is checked, so a refused record is dropped too and cannot turn
        // the next start into a replay.
        reg.remove_meta(MapRegistry::INPUT_REPLAY);
        if (!rec.is_object()) {
            Log::error("Input replay is not a record; ignored");
        } else {
            g.log_replay().load(rec, InputLog::read_log(rec.value("log", nlohmann::json::array())));
            // The samples of this match come from a log already, so they are not collected a
            // second time.
            g.settled_setup().record_input = false;
            // The recorded settings replace the registry's whole; a record without any plays on
            // with those read above.
            if (rec.contains("settings")) g.settled_setup().settings = GameSettings::sanitized(rec["settings"]);
        }
    } else if (reg.has_meta(MapRegistry::REPLAY_PATH) && !reg.has_meta(MapRegistry::REPLAY_FORCE_STATE)) {
        // With REPLAY_FORCE_STATE set this is skipped, the path stays in the registry and step 12
        // plays the file as a picture replay.
        _take_replay_file_log(reg);
    }
    // 4. Seeking inside a replayed log.
    _step = 4;
    // Comes after step 3 because only a loaded log can be sought in; the entry is used up here so
    // that it does not apply to a later replay.
    if (g.log_replay().active() && reg.has_meta(MapRegistry::REPLAY_SEEK_FRAME)) {
        g.log_replay().fast_forward_to(GameSettings::to_int(reg.get_meta(MapRegistry::REPLAY_SEEK_FRAME), -1));
        reg.remove_meta(MapRegistry::REPLAY_SEEK_FRAME);
    }
    // 5. Spellbooks.
    _step = 5;
    g.books().load_player_loadout();
    if (g.log_replay().active()) {
        g.state().staff_flags.clear();
        if (g.log_replay().record().contains("staff") && g.log_replay().record()["staff"].is_array())
            for (const auto& f : g.log_replay().record()["staff"])
                g.state().staff_flags.push_back(GameSettings::to_flag(f, false));
        // The list never stays empty in a replay: a record without "staff" gives one seat flag,
        // false.
        if (g.state().staff_flags.empty()) g.state().staff_flags.push_back(false);
        // The seats' recorded books (computer players bring their own).
        if (g.log_replay().record().contains("loadouts") && g.log_replay().record()["loadouts"].is_array()) {
            std::vector<std::vector<int64_t>> lists;
            bool any = false;
            for (const auto& row : g.log_replay().record()["loadouts"]) {
                // A row that is no list still adds an empty book, so later rows keep their seat.
                // For example [[3, 5], "x", [7]] gives {3, 5}, {} and {7}.
                std::vector<int64_t> ids;
                if (row.is_array())
                    for (const auto& id : row)
                        if (id.is_number_integer() && ids.size() < static_cast<size_t>(Loadout::DRAFT_MAX))
                            ids.push_back(id.get<int64_t>());
                // Remembers whether at least one book holds a spell; if none does, the books
                // loaded above stay as they are.
                any = any || !ids.empty();
                lists.push_back(std::move(ids));
                // Rows past the sixth are ignored, however long the recorded list is.
                if (lists.size() >= 6) break;
            }
            if (any) g.books().set_player_loadouts(lists);
        }
    }
    // 6. Familiars.
    _step = 6;
    g.set_familiars(g.make_child<Familiars>());
    // Familiars stop while the tree is paused, unlike the controller, which step 12 sets to run
    // through it.
    g.familiars()->set_process_mode(ProcessMode::PAUSABLE);
    // 7. The simulation seed.
    _step = 7;
    {
        int64_t map_seed = 0;
        if (reg.current_map_data.is_object()) map_seed = GameSettings::int_of(reg.current_map_data, "seed", 0);
        // Needs the settings as step 3 left them, since a replay may have swapped them. The map's
        // own seed goes in as second source, 0 when the map has no record.
        g.settled_setup().sim_seed = GameSettings::sim_seed(g.setup().settings, map_seed);
        // A replay must draw the numbers of the recorded match, so its seed overrides the derived
        // one; a value that cannot be read leaves the derived seed in place.
        if (g.log_replay().active() && g.log_replay().record().contains("sim_seed"))
            g.settled_setup().sim_seed = GameSettings::to_int(g.log_replay().record()["sim_seed"], g.setup().sim_seed);
    }
    // 8. The controller ticks first.
    _step = 8;
    g.set_process_priority(g.PRIORITY);
    // 9. Map events and the settings that steer them.
    _step = 9;
    g.cast_rules().set_round_lock(GameSettings::flag_of(g.setup().settings, "spell_rounds", true));
    g.settled_setup().round_limit = GameSettings::round_limit(g.setup().settings);
    g.settled_setup().map_event_settings = MapEventSettings{};
    // Without settings in the registry the switches keep the defaults just assigned.
    // _take_replay_file_log stores a file's settings there, so such a replay passes this test.
    if (reg.has_meta(MapRegistry::GAME_SETTINGS)) {
        g.settled_setup().map_event_settings.enabled = GameSettings::flag_of(g.setup().settings, "map_events", true);
        g.settled_setup().map_event_settings.zombie_monkeys =
            GameSettings::flag_of(g.setup().settings, "zombie_monkeys", false);
        g.settled_setup().map_event_settings.start_from = GameSettings::int_of(g.setup().settings, "arma_from", -1);
    }
    // Has to follow the assignments above, because the switches are handed over in this call.
    g.ports().services->create_map_events(g, g.setup().map_event_settings);
    // 10. The first two spell bars: each seat's picks and charges (the screen draws them).
    _step = 10;
    g.set_panels_node(g.make_child<Node>("SpellPanels"));
    g.spell_bars().setup_spell_ui();
    // 11. Online flags.
    _step = 11;
    // A log replay counts as offline even while a connection is open. Lockstep and watching are
    // both derived from this flag, so it is set first.
    g.lockstep_session().set_online(g.ports().connection->open() && !g.log_replay().active());
    g.lockstep_session().set_lockstep(g.online());
    g.spectating().set_watching(g.online() && g.ports().connection->spectating());
    g.spectating().set_rejoin_state(g.watching() ? g.ports().connection->rejoin_state() : 0);
    if (g.online()) g.ports().connection->attach_game(&g);
    // Only a peer that plays takes the online books; a watcher has no seat to load one for.
    if (g.online() && !g.watching()) g.books().load_online_loadouts();
    // 12. The controller runs through holds; the units do not.
    _step = 12;
    g.set_process_mode(ProcessMode::ALWAYS);
    // The path is still here only if step 3 left it: the file had no usable input log, could not
    // be read, or the picture form was forced.
    if (reg.has_meta(MapRegistry::REPLAY_PATH)) {
        const nlohmann::json path = reg.get_meta(MapRegistry::REPLAY_PATH);
        // Both entries go before the file is read, so a file that fails does not send the next
        // start down the same path.
        reg.remove_meta(MapRegistry::REPLAY_PATH);
        reg.remove_meta(MapRegistry::REPLAY_FORCE_STATE);
        std::optional<nlohmann::json> data;
        if (path.is_string()) data = g.recording().read_replay(path.get<std::string>());
        if (!data || !data->is_object()) {
            Log::error("Replay could not be read: ",
                       path.is_string() ? path.get<std::string>() : std::string("(no path)"));
            g.ports().services->leave_to_menu(g, "Replays", "That replay could not be read.");
            leave();
            co_return;
        }
        // From here the match counts as a picture replay, and clearing the two online flags next
        // keeps it out of the network branches further down.
        g.spectating().play_picture_replay(std::move(*data));
        g.lockstep_session().set_online(false);
        g.lockstep_session().set_lockstep(false);
    }
    // 13. A watcher's start comes with the snapshots.
    _step = 13;
    if (g.watching()) {
        g.spectating().show_receiving();
        g.ports().connection->request_snapshot();
        // The limit is measured on the wall clock, not in ticks.
        const double asked = g.wall_now();
        // The snapshot is tested before the time limit and the connection, so one that has arrived
        // is used even if the connection closed right after.
        while (g.ports().connection->pending_snapshot().empty()) {
            if (g.wall_now() - asked > Spectating::SNAPSHOT_WAIT || !g.ports().connection->open()) {
                g.spectating().failed("The game didn't answer. It may have just ended.");
                co_return;
            }
            co_await wait_seconds(0.2);
        }
        // The snapshot's settings must be in before steps 14 and 15, which set the turn clock and
        // build the land from them.
        if (!g.spectating().take_settings(g.ports().connection->pending_snapshot())) {
            g.spectating().failed("That game cannot be watched from this version.");
            co_return;
        }
    }
    // 14. Settings.
    _step = 14;
    _apply_game_settings();
    // 15. The arena.
    _step = 15;
    // The size override applies only when the rules supply a size and the settings carry
    // "tutorial". It must be set before the land is generated below.
    if (const auto arena_size = g.rules().practice_arena_size;
        arena_size && GameSettings::has(g.setup().settings, "tutorial")) {
        const auto [w, h] = arena_size(g.setup().settings);
        ClassicTerrainGen::set_size_override(w, h);
    }
    _load_map_from_registry();
    g.ports().views->backdrop_changed(g);
    // 16. Seed label, turn clock, music.
    _step = 16;
    g.events().add(MusicStarted{});
    // 17. Map ready.
    _step = 17;
    // Two frames and four ticks pass before the new land is used; the later steps that load a
    // picture wait the same way.
    co_await wait_frames(2);
    co_await wait_ticks(4);
    Log::info("Map ready...");
    g.arena_edges().refit_to_land();
    // 18. The host announces its land.
    _step = 18;
    if (g.online() && g.ports().connection->is_server() && g.pixel_terrain()) {
        std::vector<uint8_t> png = PngCodec::encode(*g.pixel_terrain()->terrain_image);
        // Picture and hash are taken without a wait between them, so both describe the same land.
        g.ports().connection->announce_terrain(png, g.land_hash());
    }
    // 19. A watcher's start (snapshots).
    _step = 19;
    if (g.watching()) {
        const nlohmann::json snap = g.ports().connection->pending_snapshot();
        g.spectating().apply_start(snap);
        // A picture inside the snapshot is used without comparing hashes; only a snapshot without
        // one leads to the check or the request below.
        std::vector<uint8_t> png = bytes_of(snap, "terrain");
        if (png.empty()) {
            // 0 stands for "no hash given". The test for it below keeps a snapshot without a hash
            // from passing as a match.
            const int64_t host = GameSettings::int_of(snap, "terrain_hash", 0);
            if (_built_own_map && host != 0 && host == g.land_hash()) {
                Log::info("Watcher: built the game's land from its seed (land hash ", host, " matches)");
            } else {
                Log::info("Watcher: our land (", g.land_hash(), ") is not the game's (", host,
                          ") - asking for the host's");
                g.ports().connection->request_terrain_png();
                const double asked = g.wall_now();
                while (!g.ports().connection->pending_terrain_png()) {
                    if (g.wall_now() - asked > g.LAND_PNG_WAIT || !g.ports().connection->open()) {
                        g.spectating().failed("The game's land never arrived.");
                        co_return;
                    }
                    co_await wait_seconds(0.25);
                }
                png = *g.ports().connection->pending_terrain_png();
            }
        }
        // Still empty when the watcher's own land was proven equal; that land is then kept.
        if (!png.empty()) _load_terrain_png(png);
        co_await wait_frames(2);
        co_await wait_ticks(4);
    }
    // 20. An input replay's opening picture.
    _step = 20;
    // Replaces the land built in step 15 with the recorded one, so the log plays on the ground it
    // was recorded on.
    if (g.log_replay().active() && g.log_replay().has_terrain()) {
        _load_terrain_png(bytes_of(g.log_replay().record(), "terrain"));
        co_await wait_frames(2);
        co_await wait_ticks(4);
    }
    // 21. A picture replay's opening land and clock.
    _step = 21;
    if (g.replaying()) {
        const nlohmann::json snap = g.spectating().picture_replay().value("snapshot", nlohmann::json::object());
        if (snap.is_object()) {
            if (GameSettings::has(snap, "turn_time"))
                g.turn_clock().set_limit(GameSettings::real_of(snap, "turn_time", g.turn_clock().limit()));
            // A recording without a picture keeps the land from step 15.
            const std::vector<uint8_t> png = bytes_of(snap, "terrain");
            if (!png.empty()) _load_terrain_png(png);
        }
        co_await wait_frames(2);
        co_await wait_ticks(4);
    }
    // 22. A joining peer checks its land.
    _step = 22;
    if (g.online() && !g.ports().connection->is_server() && !g.watching()) {
        // A peer that did not build from the host's seed has nothing worth comparing. The force
        // flag is set by _verify_land_then_ready when its late check fails, and skips the
        // comparison too.
        bool need_png = !_built_own_map || g.ports().connection->force_land_png();
        if (!need_png) {
            // Three outcomes: an equal hash settles the matter, a different one asks for the
            // picture, and one not yet announced is left to the check started in step 37 so that
            // start-up need not wait.
            if (std::optional<int64_t> host = g.ports().connection->host_land_hash()) {
                if (*host == g.land_hash()) {
                    Log::info("Client: built the host's map from its seed (land hash ", *host, " matches)");
                } else {
                    Log::info("Client: our land (", g.land_hash(), ") is not the host's (", *host,
                              ") - asking for the host's terrain");
                    need_png = true;
                }
            } else {
                _land_unverified = true;
            }
        }
        bool loaded = false;
        if (need_png) {
            g.ports().connection->request_terrain_png();
            const double started = g.wall_now();
            // Running out of time only leaves the loop; whether the peer may go on is decided
            // once, by the test on need_png and loaded below.
            while (!g.ports().connection->pending_terrain_png()) {
                if (g.wall_now() - started > g.LAND_PNG_WAIT || !g.ports().connection->open()) break;
                Log::info("Client: waiting for terrain PNG from host...");
                co_await wait_seconds(0.5);
            }
        }
        // Also takes a picture that arrived without being asked for here, so loaded can become
        // true while need_png is false.
        if (std::optional<std::vector<uint8_t>> png = g.ports().connection->pending_terrain_png()) {
            if (_load_terrain_png(*png)) {
                loaded = true;
                // Cleared only after the picture was accepted, so a refused one leaves the demand
                // standing for the next start-up.
                g.ports().connection->set_force_land_png(false);
                Log::info("Client: loaded terrain from host's PNG");
                co_await wait_frames(2);
                co_await wait_ticks(4);
            }
        }
        if (need_png && !loaded) {
            // Neither a land proven equal nor the host's picture: playing on
            // would only diverge, so this peer does not declare itself ready.
            leave_to_menu("Timed out waiting for terrain PNG from host!");
            co_return;
        }
    }
    // 23. The opening picture and its hash.
    _step = 23;
    // Taken after steps 19 to 22, which may have swapped the land, so picture and hash describe
    // the ground the match opens on.
    if (g.pixel_terrain() && g.pixel_terrain()->terrain_image)
        _initial_terrain_png.keep(*g.pixel_terrain()->terrain_image);
    _initial_land_hash = g.land_hash();
    // 24. The host gone meanwhile.
    _step = 24;
    // The waits above give the host time to vanish; this catches it before seats are spawned.
    if (g.online() && !g.ports().connection->open()) {
        leave_to_menu("The host went before the game began");
        co_return;
    }
    // 25. Seats.
    _step = 25;
    Log::info("Spawning players...");
    g.seat_builder().spawn_players();
    if (g.online() && !g.watching()) g.peer_links().remember_seats();
    // Practice belongs to plain offline play and log replays: a connected match, a watcher and a
    // picture replay do not get it, nor does a match whose rules offer no maker.
    if (const auto make = g.rules().practice_make; !g.online() && !g.watching() && !g.replaying() && make)
        g.set_practice(make(g));
    // 26-28. Reticles, HUD, touch controls and chat are the screen's own.
    _step = 28;
    // 29. The tick loop may run.
    _step = 29;
    _started = true;
    // 30-31. Server mode; a picture replay hands over to its player here.
    _step = 31;
    // A picture replay ends its start-up here, with _started set but without a recorder, a draft
    // or a first turn, because its recorded frames drive it.
    if (g.replaying()) {
        g.recording().begin_picture_replay();
        co_return;
    }
    // 32. Recording.
    _step = 32;
    // Recording begins once the seats exist and before the first turn opens.
    g.recording().start();
    // 33. Draft or intro.
    _step = 33;
    if (g.draft().wanted()) g.draft().begin();
    // The opening is shown only when no draft node stands after the line above.
    if (!g.draft().node()) g.ports().views->match_opens(g);
    // 34. Snapshots for watchers.
    _step = 34;
    // Waiting watchers are served before the first turn opens, so their snapshot shows the match
    // ahead of that turn.
    if (g.online() && g.ports().connection->is_server()) g.ports().rule_hooks->send_snapshots(g);
    // 35. The first turn.
    _step = 35;
    g.turns().open();
    // 36. An input-log replay's controls.
    _step = 36;
    if (g.log_replay().active()) g.ports().views->log_replay_begins(g);
    // 37. The barrier.
    _step = 37;
    // An offline match is done here; what follows settles when this peer reports itself ready.
    if (!g.lockstep()) co_return;
    if (g.watching()) {
        g.lockstep_session().skip_barrier();
        g.spectating().show_banner();
    } else if (g.ports().connection->is_server()) {
        g.ports().connection->net_ready();
    } else if (_land_unverified) {
        // The check runs as a sequence of its own while this one ends. It sends net_ready itself,
        // so the call must not be made here as well.
        g.tree()->start_sequence(_verify_land_then_ready(), &g);
    } else {
        g.ports().connection->net_ready();
    }
}

// Turns a replay file into an input replay if it holds a log. Each early return leaves REPLAY_PATH
// in the registry, which lets step 12 try the file as a picture replay or report that it cannot be
// read.
void MatchStartup::_take_replay_file_log(MapRegistry& reg) {
    Game& g = _g;
    const nlohmann::json path = reg.get_meta(MapRegistry::REPLAY_PATH);
    if (!path.is_string()) return;
    std::optional<nlohmann::json> data = g.recording().read_replay(path.get<std::string>());
    if (!data || !data->is_object()) return;
    const nlohmann::json input = data->value("input", nlohmann::json::object());
    if (!input.is_object()) return;
    const nlohmann::json log = input.value("log", nlohmann::json::array());
    if (!log.is_array() || log.empty()) return;  // a picture replay: step 12
    // Removed only now that a log is certain, so step 12 does not open the same file again.
    reg.remove_meta(MapRegistry::REPLAY_PATH);
    nlohmann::json record = input;
    const nlohmann::json snap = data->value("snapshot", nlohmann::json::object());
    g.log_replay().set_snapshot(snap.is_object() ? snap : nlohmann::json::object());
    // The opening picture is kept with the file's snapshot; it is copied into the record because
    // step 20 looks for it there.
    record["terrain"] = g.log_replay().snapshot().value("terrain", nlohmann::json::array());
    nlohmann::json settings = input.value("settings", nlohmann::json::object());
    if (!settings.is_object()) settings = nlohmann::json::object();
    // The settings go to the registry as well as to the match's copy, since step 9 and
    // _load_terrain_png ask the registry whether there are any.
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
    g.settled_setup().settings = GameSettings::sanitized(settings);
    // The record's own map name comes first, then the one in its settings; if both are empty the
    // registry's selection stays.
    std::string map = string_of(input, "map");
    if (map.empty()) map = string_of(settings, "map");
    if (!map.empty()) reg.select_map(map);
    // The recorded type: type 6 has no entry of its own, its name gives the sky castles'.
    if (const int64_t type = GameSettings::int_of(settings, "map_type", -1); type >= 0)
        ArenaSelection::select_type(reg, static_cast<int>(type));
    // The record is moved, so this must stay its last use; the log is read from a separate copy.
    g.log_replay().load(std::move(record), InputLog::read_log(log), path.get<std::string>());
    g.settled_setup().record_input = false;
}

// Runs beside the started match and ends in one of three ways: net_ready on an equal hash, a
// reload on a different or missing one, or nothing at all when the connection has closed.
Sequence MatchStartup::_verify_land_then_ready() {
    Game& g = _g;
    const double started = g.wall_now();
    while (!g.ports().connection->host_land_hash() && g.ports().connection->open() &&
           g.wall_now() - started <= g.LAND_HASH_WAIT)
        co_await wait_seconds(0.25);
    if (!g.ports().connection->open()) co_return;
    const std::optional<int64_t> host = g.ports().connection->host_land_hash();
    // A hash that never came within the wait is treated like a different one, because an unproven
    // land could let the peers drift apart.
    if (host && *host == g.land_hash()) {
        Log::info("Client: built the host's map from its seed (land hash ", *host,
                  " matches, checked during Get Ready)");
        _land_unverified = false;
        g.ports().connection->net_ready();
        co_return;
    }
    Log::info("Client: our land (", g.land_hash(), ") is not the host's (",
              host ? std::to_string(*host) : std::string("never announced"),
              ") - starting again on the host's terrain");
    // The flag is kept by the connection and not by this object, so it outlives the reload and
    // makes step 22 of the next start-up ask for the picture.
    g.ports().connection->set_force_land_png(true);
    reload_screen();
}

void MatchStartup::_apply_game_settings() {
    Game& g = _g;
    // The match casts with its settings' hotfixes; the lobby's wait for its end.
    const bool local = !g.online() && !g.watching() && !g.replaying() && !g.log_replay().active();
    // local is true only for an ordinary offline match; online, watched and replayed matches pass
    // false. Without a lobby_tuning port an empty record is passed.
    Tuning::enter_match(g.settled_setup().settings, local,
                        g.ports().lobby_tuning ? g.ports().lobby_tuning() : nlohmann::json::object());
    g.hold_hotfixes();
    // Settings without "turn_time" leave the clock's limit alone, and a value that cannot be read
    // falls back to that same limit.
    if (GameSettings::has(g.setup().settings, "turn_time"))
        g.turn_clock().set_limit(GameSettings::real_of(g.setup().settings, "turn_time", g.turn_clock().limit()));
}

// Builds the land by one of three routes: a picture from the ports, a map record applied to the
// generator, or a freshly generated map. Arena size and water come last, once the land is there.
void MatchStartup::_load_map_from_registry() {
    Game& g = _g;
    MapRegistry& reg = reg_of(g.ports().registry);
    // The host's map data must reach the registry before the record is read from it below, or a
    // joining peer would build from its own.
    if (g.online() && !g.ports().connection->is_server())
        HostArena::take(reg, g.setup().settings, g.ports().connection->host_map_data());
    // A joining peer that has the host's seed builds the land itself.
    if (g.online() && !g.ports().connection->is_server() && GameSettings::has(g.setup().settings, "sim_seed"))
        _built_own_map = true;
    // On this route no map node is set, which is why _load_terrain_png has a branch for a match
    // without a generator.
    if (g.ports().arena_picture) {
        auto terrain = std::make_unique<PixelTerrain>();
        terrain->init_from_image(std::make_shared<Image>(*g.ports().arena_picture));
        g.world().set_terrain(std::move(terrain));
    } else {
        // No prepared arenas ship: the general generator builds the land,
        // from the registry's record when there is one.
        auto* gen = g.make_child<MapGenerator>("Map");
        g.set_map_node(gen);
        g.move_child(gen, 0);
        // -1 means no seed was chosen; 0 is a valid choice, hence the tests for >= 0.
        const int64_t user_seed = GameSettings::int_of(g.setup().settings, "seed", -1);
        nlohmann::json rec = reg.current_map_data;
        // The map's prepared arena, a record of generator fields, lays over its record.
        const nlohmann::json assets = reg.get_map_assets(reg.current_map_name);
        const std::string scene_path = string_of(assets, "scene_path");
        if (auto scene = ArenaScene::load(SpellLoader::content(), scene_path)) {
            rec = ArenaScene::merged(rec, *scene);
            _using_per_map_scene = true;
            Log::info("Instanced per-map scene: ", scene_path);
        }
        if (!_using_per_map_scene) g.dressing().copy_texture_adjustments(*gen);
        // A record and no record need different calls: the first is applied with the seed written
        // into it, the second sets the generator's fields and generates.
        if (rec.is_object() && !rec.empty()) {
            // A chosen seed beats the recorded one: with 12 in the record and 40 in the settings
            // the land uses 40, with -1 it stays 12.
            if (user_seed >= 0) rec["seed"] = user_seed;
            reg.apply_to_generator(*gen, rec);
        } else {
            if (user_seed >= 0) gen->map_seed = user_seed;
            gen->force_seed = true;
            gen->generate_map();
        }
        if (gen->pixel_terrain) g.world().bind_terrain(gen->pixel_terrain);
    }
    // The input's arena size follows the land just built; _load_terrain_png repeats this after
    // swapping it.
    if (PixelTerrain* t = g.pixel_terrain()) g.world().input().set_arena_size(t->width, t->height);
    g.set_water(g.make_child<Water>());
    g.water()->set_process_mode(ProcessMode::ALWAYS);
}

// Returns true only once the new land is in place. Both refusals come before the match's terrain
// is rebound, so a caller that gets false may play on with what it had.
bool MatchStartup::_load_terrain_png(const std::vector<uint8_t>& png) {
    Game& g = _g;
    // The arena's own bounds, checked against the picture's header before
    // anything is decoded: a small file may declare a huge picture.
    ImageLimits arena;
    arena.max_width = MapDataRecord::MAX_WIDTH_PX;
    arena.max_height = MapDataRecord::MAX_HEIGHT_PX;
    // The factor is widened to 64 bits before multiplying, so the product cannot overflow an int.
    arena.max_pixels = int64_t(MapDataRecord::MAX_WIDTH_PX) * MapDataRecord::MAX_HEIGHT_PX;
    Image picture = PngCodec::decode(png, arena, "terrain picture");
    if (picture.empty()) {
        Log::error("Terrain picture refused; keeping the land");
        return false;
    }
    // The generator reads the bytes itself, so on this route the decoded picture serves only as
    // the check against the limits; the other route uses it as the land.
    if (auto* gen = dynamic_cast<MapGenerator*>(g.map_node())) {
        if (!gen->load_terrain_from_png_bytes(png)) {
            Log::error("Terrain picture refused; keeping the land");
            return false;
        }
        if (gen->pixel_terrain) g.world().bind_terrain(gen->pixel_terrain);
    } else {
        auto terrain = std::make_unique<PixelTerrain>();
        terrain->init_from_image(std::make_shared<Image>(std::move(picture)));
        g.world().set_terrain(std::move(terrain));
    }
    if (PixelTerrain* t = g.pixel_terrain()) g.world().input().set_arena_size(t->width, t->height);
    g.arena_edges().refit_to_land();
    // The classic type comes after the refit: the debris saw the arena's own.
    if (auto* gen = dynamic_cast<MapGenerator*>(g.map_node())) {
        MapRegistry& reg = reg_of(g.ports().registry);
        // With settings in the registry the map name comes from the match's copy, in canonical
        // form; otherwise the registry's current map counts.
        const std::string name = reg.has_meta(MapRegistry::GAME_SETTINGS)
                                     ? MapRegistry::canonical(string_of(g.setup().settings, "map"))
                                     : reg.current_map_name;
        // A negative classic_type means the map has none, and the generator's type is then left
        // alone.
        if (const MapRegistry::MapEntry* entry = reg.find(name); entry && entry->classic_type >= 0)
            gen->classic_terrain_type = entry->classic_type;
    }
    return true;
}

// The reason is both logged and shown as the notice on the menu's "Home" tab, so it should read as
// a sentence for the player.
void MatchStartup::leave_to_menu(const std::string& why) {
    Log::error(why);
    leave();
    _g.svc().leave_to_menu(_g, "Home", why);
}

// The reload handler from the ports goes first and the tree's own reload is the fallback; with
// neither, only the note is made.
void MatchStartup::reload_screen() {
    note_reload();
    if (_g.ports().reload_screen) _g.ports().reload_screen();
    else if (SceneTree* t = _g.tree()) t->reload_current_scene();
}

}  // namespace qel
