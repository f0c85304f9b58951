// Start-up of a match: one sequence from entering the tree to the first turn
// and the ready barrier. Steps whose objects come with later subsystems call
// their seams (MatchServices), which do nothing until those land.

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

// Carries a match from the registry's settings to its first open turn, as a coroutine that
// suspends while it waits for frames, ticks or the network. The replay metas are one-shot inputs,
// removed as they are consumed, while the settings are copied into game_settings_record, which
// later steps read. Step 12 settles the mode flags that choose the branches after it. The land is
// built from a record or picture and may then be replaced by a PNG from a replay or the host; its
// hash decides whether a joining peer may declare itself ready. A failure ends the sequence before
// game_started is set.
MapRegistry& reg_of(MapRegistry* r) { return r ? *r : MapRegistry::instance(); }

// Gives an empty string for a missing key, a value of another type, or a rec that is no object
// (find then returns end()), so callers need to test only for empty.
std::string string_of(const nlohmann::json& rec, const char* key) {
    const auto it = rec.find(key);
    return it != rec.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A picture kept as a list of byte values (replay records); wrong entries count as 0.
std::vector<uint8_t> bytes_of(const nlohmann::json& rec, const char* key) {
    // Stays empty when the key is absent or holds neither binary nor a list; callers take that as
    // "no picture".
    std::vector<uint8_t> out;
    const auto it = rec.find(key);
    // A replay file keeps pictures as bytes, a record as a list of them.
    if (it != rec.end() && it->is_binary()) return std::vector<uint8_t>(it->get_binary());
    if (it == rec.end() || !it->is_array()) return out;
    out.reserve(it->size());
    // The mask keeps the low eight bits, so an entry of 300 is stored as 44 and -1 as 255.
    for (const auto& b : *it) out.push_back(static_cast<uint8_t>(GameSettings::to_int(b, 0) & 0xff));
    return out;
}

}  // namespace

// Both flags are set before the service runs, so whatever it calls already sees the match as left.
// This does not stop the start-up sequence: the caller has to co_return right after it.
void Game::_leave_match(const std::string& why) {
    Log::error(why);
    left_match = true;
    startup_failed = true;
    // A window goes back to the menu with the reason; a headless run sees the flags.
    services->leave_to_menu(*this, "Home", why);
}

// Each step writes its number to startup_step before it works, so after an early co_return the
// field still names the step that stopped: a joining peer that never gets the land picture it
// needs ends with 22.
Sequence Game::_startup() {
    MapRegistry& reg = reg_of(registry);
    // 1. Bindings: the unit mask answers from this match.
    startup_step = 1;
    if (reg.has_meta(MapRegistry::RESIM_PROBE)) resim_probe = true;
    _world->unit_mask().set_game(&match_surface());
    // 2. Targeting reticles (presentation).
    startup_step = 2;
    services->create_reticles(*this);
    // The settings, as the match's own copy (no password).
    game_settings_record = GameSettings::sanitized(reg.get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object()));
    // 3. Replay detection: an input replay record handed over directly.
    startup_step = 3;
    if (reg.has_meta(MapRegistry::INPUT_REPLAY)) {
        // Copied out before the meta is removed, so the next start does not replay it again. A
        // value that is no object is consumed too, and start-up goes on without it.
        nlohmann::json rec = reg.get_meta(MapRegistry::INPUT_REPLAY);
        reg.remove_meta(MapRegistry::INPUT_REPLAY);
        if (!rec.is_object()) {
            Log::error("Input replay is not a record; ignored");
        } else {
            _input_replay_data = rec;
            input_replay = InputLog::read_log(rec.value("log", nlohmann::json::array()));
            input_replay_active = true;
            // _sim_begin_tick adds each sample to the play log while this is set, so a replay
            // would be written out as a new log.
            record_input = false;
            if (rec.contains("settings")) game_settings_record = GameSettings::sanitized(rec["settings"]);
        }
    } else if (reg.has_meta(MapRegistry::REPLAY_PATH) && !reg.has_meta(MapRegistry::REPLAY_FORCE_STATE)) {
        // With REPLAY_FORCE_STATE set this is not reached, and step 12 plays the file as pictures
        // even if it holds an input log.
        _take_replay_file_log(reg);
    }
    // 4. Seeking inside a replayed log.
    startup_step = 4;
    if (input_replay_active && reg.has_meta(MapRegistry::REPLAY_SEEK_FRAME)) {
        // An unreadable value falls back to -1 and lower ones are raised to it: -50 becomes -1,
        // while 1200 stays.
        _replay_ff_to = std::max<int64_t>(GameSettings::to_int(reg.get_meta(MapRegistry::REPLAY_SEEK_FRAME), -1), -1);
        reg.remove_meta(MapRegistry::REPLAY_SEEK_FRAME);
    }
    // 5. Spellbooks.
    startup_step = 5;
    // Runs for input replays too; the recorded books below take over only if at least one of their
    // rows holds an id.
    _load_player_loadout();
    if (input_replay_active) {
        _staff_flags.clear();
        if (_input_replay_data.contains("staff") && _input_replay_data["staff"].is_array())
            for (const auto& f : _input_replay_data["staff"]) _staff_flags.push_back(GameSettings::to_flag(f, false));
        // Keeps the list from being empty: a recording without staff flags gets a single false.
        if (_staff_flags.empty()) _staff_flags.push_back(false);
        // The seats' recorded books (computer players bring their own).
        if (_input_replay_data.contains("loadouts") && _input_replay_data["loadouts"].is_array()) {
            // The position in this list is the seat, so a row that is no list still adds an empty
            // entry. Dropping it would hand the book of seat 2 to seat 1.
            std::vector<std::vector<int64_t>> lists;
            bool any = false;
            for (const auto& row : _input_replay_data["loadouts"]) {
                std::vector<int64_t> ids;
                if (row.is_array())
                    for (const auto& id : row)
                        if (id.is_number_integer() && ids.size() < static_cast<size_t>(Loadout::DRAFT_MAX))
                            ids.push_back(id.get<int64_t>());
                any = any || !ids.empty();
                lists.push_back(std::move(ids));
                if (lists.size() >= 6) break;
            }
            if (any) _set_player_loadouts(lists);
        }
    }
    // 6. Familiars.
    startup_step = 6;
    _familiars = make_child<Familiars>();
    _familiars->set_process_mode(ProcessMode::PAUSABLE);
    // 7. The simulation seed.
    startup_step = 7;
    {
        // The map record's seed, or 0 without a record, goes to GameSettings::sim_seed along with
        // the settings; a recorded sim_seed then overrides the result. Each simulated tick reseeds
        // the shared random source from this number and the tick count, so a replay draws the same
        // values only with the recorded seed.
        int64_t map_seed = 0;
        if (reg.current_map_data.is_object())
            map_seed = GameSettings::int_of(reg.current_map_data, "seed", 0);
        sim_seed = GameSettings::sim_seed(game_settings_record, map_seed);
        if (input_replay_active && _input_replay_data.contains("sim_seed"))
            sim_seed = GameSettings::to_int(_input_replay_data["sim_seed"], sim_seed);
    }
    // 8. The controller ticks first.
    startup_step = 8;
    set_process_priority(PRIORITY);
    // 9. Map events and the settings that steer them.
    startup_step = 9;
    spell_round_lock = GameSettings::flag_of(game_settings_record, "spell_rounds", true);
    round_limit = GameSettings::round_limit(game_settings_record);
    map_event_settings = MapEventSettings{};
    // Without this meta the defaults of MapEventSettings stand, not the fallbacks written here.
    // The struct has to be filled before create_map_events receives it.
    if (reg.has_meta(MapRegistry::GAME_SETTINGS)) {
        map_event_settings.enabled = GameSettings::flag_of(game_settings_record, "map_events", true);
        map_event_settings.zombie_monkeys = GameSettings::flag_of(game_settings_record, "zombie_monkeys", false);
        map_event_settings.start_from = GameSettings::int_of(game_settings_record, "arma_from", -1);
    }
    services->create_map_events(*this, map_event_settings);
    // 10. Smoke view, event marker, spell panels, pause menu: presentation.
    startup_step = 10;
    _panels = make_child<Node>("SpellPanels");
    _setup_spell_ui();
    // 11. Online flags.
    startup_step = 11;
    // An input replay counts as offline even while the connection is open, so the network steps
    // below pass it by.
    online = connection->open() && !input_replay_active;
    lockstep = online;
    watching = online && connection->spectating();
    _spectating.set_rejoin_state(watching ? connection->rejoin_state() : 0);
    if (online) connection->attach_game(this);
    if (online && !watching) _load_online_loadouts();
    // 12. The controller runs through holds; the units do not.
    startup_step = 12;
    set_process_mode(ProcessMode::ALWAYS);
    if (reg.has_meta(MapRegistry::REPLAY_PATH)) {
        // _take_replay_file_log removes the path when it takes an input log, so a path left after
        // it goes to the picture player. Both metas are removed before the file is read, so one
        // that fails is not tried again at the next start.
        const nlohmann::json path = reg.get_meta(MapRegistry::REPLAY_PATH);
        reg.remove_meta(MapRegistry::REPLAY_PATH);
        reg.remove_meta(MapRegistry::REPLAY_FORCE_STATE);
        std::optional<nlohmann::json> data;
        if (path.is_string()) data = _read_replay(path.get<std::string>());
        if (!data || !data->is_object()) {
            Log::error("Replay could not be read: ", path.is_string() ? path.get<std::string>() : std::string("(no path)"));
            // Sets the same flags as _leave_match, but returns to "Replays" and shows a message
            // without the path, which only the log gets.
            services->leave_to_menu(*this, "Replays", "That replay could not be read.");
            left_match = true;
            startup_failed = true;
            co_return;
        }
        picture_replay_data = std::move(*data);
        // While this is set, _physics_tick_work returns right after polling the connection, so no
        // rule runs on the recorded pictures. With online and lockstep off, the host, peer and
        // barrier steps are skipped as well.
        replaying = true;
        online = false;
        lockstep = false;
    }
    // 13. A watcher's start comes with the snapshots.
    startup_step = 13;
    if (watching) {
        _spectating.show_receiving();
        connection->request_snapshot();
        const double asked = wall_now();
        // The pending snapshot is tested before the time and the connection, so one that arrived
        // just before the connection closed is still used.
        while (connection->pending_snapshot().empty()) {
            if (wall_now() - asked > Spectating::SNAPSHOT_WAIT || !connection->open()) {
                _spectating.failed("The game didn't answer. It may have just ended.");
                co_return;
            }
            co_await wait_seconds(0.2);
        }
        // Only the settings are taken now, because step 14 applies them and step 15 builds the
        // arena from them. The rest of the snapshot waits for step 19, when there is land to put
        // it on.
        if (!_spectating.take_settings(connection->pending_snapshot())) {
            _spectating.failed("That game cannot be watched from this version.");
            co_return;
        }
    }
    // 14. Settings.
    startup_step = 14;
    _apply_game_settings();
    // 15. The arena.
    startup_step = 15;
    if (const auto arena_size = rules().practice_arena_size;
        arena_size && GameSettings::has(game_settings_record, "tutorial")) {
        // The size override has to be in place before _load_map_from_registry, since a size set
        // after the land is built comes too late for it.
        const auto [w, h] = arena_size(game_settings_record);
        ClassicTerrainGen::set_size_override(w, h);
    }
    _load_map_from_registry();
    _update_background();
    _update_blur();
    // 16. Seed label, turn clock, music.
    startup_step = 16;
    events().add(MusicStarted{});
    // 17. Map ready.
    startup_step = 17;
    // Yields so that the tree runs with the new arena nodes before the water is fitted to the
    // land. The same pause follows each later picture load in this sequence.
    co_await wait_frames(2);
    co_await wait_ticks(4);
    Log::info("Map ready...");
    _update_water_and_border_dimensions();
    // 18. The host announces its land.
    startup_step = 18;
    if (online && connection->is_server() && pixel_terrain()) {
        // The host gives out both: a peer that built the land from the seed compares just the
        // hash, while one whose land differs needs the picture.
        std::vector<uint8_t> png = PngCodec::encode(*pixel_terrain()->terrain_image);
        connection->announce_terrain(png, land_hash());
    }
    // 19. A watcher's start (snapshots).
    startup_step = 19;
    if (watching) {
        // Held by value across the waits below, so a newer pending snapshot cannot change it
        // halfway.
        const nlohmann::json snap = connection->pending_snapshot();
        _spectating.apply_start(snap);
        std::vector<uint8_t> png = bytes_of(snap, "terrain");
        if (png.empty()) {
            const int64_t host = GameSettings::int_of(snap, "terrain_hash", 0);
            // A missing hash reads as 0, so 0 counts as unknown and leads to a request for the
            // picture, as does land that was not built from the host's seed.
            if (_built_own_map && host != 0 && host == land_hash()) {
                Log::info("Watcher: built the game's land from its seed (land hash ", host, " matches)");
            } else {
                Log::info("Watcher: our land (", land_hash(), ") is not the game's (", host,
                          ") - asking for the host's");
                connection->request_terrain_png();
                const double asked = wall_now();
                while (!connection->pending_terrain_png()) {
                    if (wall_now() - asked > LAND_PNG_WAIT || !connection->open()) {
                        _spectating.failed("The game's land never arrived.");
                        co_return;
                    }
                    co_await wait_seconds(0.25);
                }
                png = *connection->pending_terrain_png();
            }
        }
        if (!png.empty()) _load_terrain_png(png);
        co_await wait_frames(2);
        co_await wait_ticks(4);
    }
    // 20. An input replay's opening picture.
    startup_step = 20;
    if (input_replay_active && _has_replay_terrain()) {
        // For a replay read from a file, _take_replay_file_log has put the snapshot's picture
        // under this key. It replaces the land built in step 15, so the recorded inputs meet the
        // recorded ground.
        _load_terrain_png(bytes_of(_input_replay_data, "terrain"));
        co_await wait_frames(2);
        co_await wait_ticks(4);
    }
    // 21. A picture replay's opening land and clock.
    startup_step = 21;
    if (replaying) {
        const nlohmann::json snap = picture_replay_data.value("snapshot", nlohmann::json::object());
        if (snap.is_object()) {
            if (GameSettings::has(snap, "turn_time"))
                _turn_clock.set_limit(GameSettings::real_of(snap, "turn_time", _turn_clock.limit()));
            const std::vector<uint8_t> png = bytes_of(snap, "terrain");
            if (!png.empty()) _load_terrain_png(png);
        }
        co_await wait_frames(2);
        co_await wait_ticks(4);
    }
    // 22. A joining peer checks its land.
    startup_step = 22;
    if (online && !connection->is_server() && !watching) {
        // The picture is needed at once when the land was not built from the host's seed, or when
        // an earlier start demanded it. Otherwise the hash decides: equal keeps the land,
        // different asks for the picture, and one not yet announced marks the land unverified, to
        // be checked after start-up.
        bool need_png = !_built_own_map || connection->force_land_png();
        if (!need_png) {
            if (std::optional<int64_t> host = connection->host_land_hash()) {
                if (*host == land_hash()) {
                    Log::info("Client: built the host's map from its seed (land hash ", *host, " matches)");
                } else {
                    Log::info("Client: our land (", land_hash(), ") is not the host's (", *host,
                              ") - asking for the host's terrain");
                    need_png = true;
                }
            } else {
                _land_unverified = true;
            }
        }
        bool loaded = false;
        if (need_png) {
            connection->request_terrain_png();
            const double started = wall_now();
            while (!connection->pending_terrain_png()) {
                // Breaks instead of leaving, so the one test below covers a timeout, a lost
                // connection and a picture that is refused.
                if (wall_now() - started > LAND_PNG_WAIT || !connection->open()) break;
                Log::info("Client: waiting for terrain PNG from host...");
                co_await wait_seconds(0.5);
            }
        }
        // Looked at even when need_png is false, so a picture that is already pending is loaded
        // anyway.
        if (std::optional<std::vector<uint8_t>> png = connection->pending_terrain_png()) {
            if (_load_terrain_png(*png)) {
                loaded = true;
                // Cleared only once the picture is in use; after a failed load the demand stays
                // set on the connection.
                connection->set_force_land_png(false);
                Log::info("Client: loaded terrain from host's PNG");
                co_await wait_frames(2);
                co_await wait_ticks(4);
            }
        }
        if (need_png && !loaded) {
            // Neither a land proven equal nor the host's picture: playing on
            // would only diverge, so this peer does not declare itself ready.
            _leave_match("Timed out waiting for terrain PNG from host!");
            co_return;
        }
    }
    // 23. The opening picture and its hash.
    startup_step = 23;
    // Comes after the last step that may replace the land and before the seats spawn, so the kept
    // picture and the hash both describe the ground the match opens on.
    if (pixel_terrain() && pixel_terrain()->terrain_image) initial_terrain_png.keep(*pixel_terrain()->terrain_image);
    _initial_land_hash = land_hash();
    // 24. The host gone meanwhile.
    startup_step = 24;
    // The waits above can be long; a connection lost during them is caught here, before any seat
    // is made.
    if (online && !connection->open()) {
        _leave_match("The host went before the game began");
        co_return;
    }
    // 25. Seats.
    startup_step = 25;
    Log::info("Spawning players...");
    _spawn_players();
    if (online && !watching) _remember_seats();
    // An input replay passes these tests too, so a replayed practice match gets its practice
    // object, which _physics_tick_work ticks after the phase step.
    if (const auto make = rules().practice_make; !online && !watching && !replaying && make) practice = make(*this);
    // 26-28. Reticles, HUD, touch controls and chat are the screen's own.
    startup_step = 28;
    // 29. The tick loop may run.
    startup_step = 29;
    // From here _physics_tick_work no longer returns early, so the land, seed and seats must be
    // complete. No co_await follows in this sequence, so the remaining steps run through without
    // giving way to a tick.
    game_started = true;
    // 30-31. Server mode; a picture replay hands over to its player here.
    startup_step = 31;
    if (replaying) {
        // Returns before recording, draft and the first turn, which belong to a simulated match.
        _begin_replay();
        co_return;
    }
    // 32. Recording.
    startup_step = 32;
    _start_recording();
    // 33. Draft or intro.
    startup_step = 33;
    if (_draft.wanted()) _draft.begin();
    if (!_draft.node() && maybe_show_intro) maybe_show_intro(*this);
    // 34. Snapshots for watchers.
    startup_step = 34;
    if (online && connection->is_server()) rule_hooks->send_snapshots(*this);
    // 35. The first turn.
    startup_step = 35;
    _turns.open();
    // 36. The re-simulation bar (presentation).
    startup_step = 36;
    if (input_replay_active) {
        if (make_resim_bar) make_resim_bar(*this);
    }
    // 37. The barrier.
    startup_step = 37;
    // Offline matches have no barrier. A watcher sets _go itself and does not report ready.
    if (!lockstep) co_return;
    if (watching) {
        _go = true;
        _spectating.show_banner();
    } else if (connection->is_server()) {
        connection->net_ready();
    } else if (_land_unverified) {
        // The check runs as a sequence of its own, so start-up can end now while net_ready is held
        // back until the land is proven equal.
        tree()->start_sequence(_verify_land_then_ready(), this);
    } else {
        connection->net_ready();
    }
}

// Changes nothing until a non-empty log is found: on each early return the path stays in the
// registry, and step 12 plays the file as pictures or reports that it cannot be read.
void Game::_take_replay_file_log(MapRegistry& reg) {
    const nlohmann::json path = reg.get_meta(MapRegistry::REPLAY_PATH);
    if (!path.is_string()) return;
    std::optional<nlohmann::json> data = _read_replay(path.get<std::string>());
    if (!data || !data->is_object()) return;
    const nlohmann::json input = data->value("input", nlohmann::json::object());
    if (!input.is_object()) return;
    const nlohmann::json log = input.value("log", nlohmann::json::array());
    if (!log.is_array() || log.empty()) return;  // a picture replay: step 12
    _input_replay_path = path.get<std::string>();
    reg.remove_meta(MapRegistry::REPLAY_PATH);
    _input_replay_data = input;
    const nlohmann::json snap = data->value("snapshot", nlohmann::json::object());
    _input_replay_snapshot = snap.is_object() ? snap : nlohmann::json::object();
    // Puts the snapshot's picture where a directly handed record keeps its own, so step 20 reads
    // both alike. It overwrites any terrain in the input part; without one, the empty list reads
    // as no picture.
    _input_replay_data["terrain"] = _input_replay_snapshot.value("terrain", nlohmann::json::array());
    nlohmann::json settings = input.value("settings", nlohmann::json::object());
    if (!settings.is_object()) settings = nlohmann::json::object();
    // The registry gets the settings as well, because later steps test for this meta: map events
    // in step 9 and the map name in _load_terrain_png.
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
    game_settings_record = GameSettings::sanitized(settings);
    std::string map = string_of(input, "map");
    if (map.empty()) map = string_of(settings, "map");
    // The input record's map wins over the one in its settings; with neither, the registry's
    // selection stays.
    if (!map.empty()) reg.select_map(map);
    // The recorded type: type 6 has no entry of its own, its name gives the sky castles'.
    if (const int64_t type = GameSettings::int_of(settings, "map_type", -1); type >= 0)
        ArenaSelection::select_type(reg, static_cast<int>(type));
    input_replay = InputLog::read_log(log);
    input_replay_active = true;
    record_input = false;
}

// Runs for a peer whose land was ready before the host announced a hash. It looks every quarter
// second until LAND_HASH_WAIT has passed; a hash that never came is treated like a different one.
// If the connection closes, it ends without reporting ready.
Sequence Game::_verify_land_then_ready() {
    const double started = wall_now();
    while (!connection->host_land_hash() && connection->open() && wall_now() - started <= LAND_HASH_WAIT)
        co_await wait_seconds(0.25);
    if (!connection->open()) co_return;
    const std::optional<int64_t> host = connection->host_land_hash();
    if (host && *host == land_hash()) {
        Log::info("Client: built the host's map from its seed (land hash ", *host, " matches, checked during Get Ready)");
        _land_unverified = false;
        connection->net_ready();
        co_return;
    }
    Log::info("Client: our land (", land_hash(), ") is not the host's (",
              host ? std::to_string(*host) : std::string("never announced"), ") - starting again on the host's terrain");
    // Set before the reload, because the new start reads it in step 22 and then asks for the
    // picture without comparing hashes.
    connection->set_force_land_png(true);
    _reload_screen();
}

// Has to follow the steps that may replace the settings (replay record, replay file, watcher's
// snapshot) and precede any cast.
void Game::_apply_game_settings() {
    // The match casts with its settings' hotfixes; the lobby's wait for its end.
    const bool local = !online && !watching && !replaying && !input_replay_active;
    Tuning::enter_match(game_settings_record, local, lobby_tuning ? lobby_tuning() : nlohmann::json::object());
    _holds_hotfixes = true;
    if (GameSettings::has(game_settings_record, "turn_time"))
        _turn_clock.set_limit(GameSettings::real_of(game_settings_record, "turn_time", _turn_clock.limit()));
}

// Either arena_picture becomes the terrain directly and _map is left alone, or a MapGenerator
// child is stored in _map. _load_terrain_png tells the two cases apart by casting _map, so the two
// methods have to agree on this.
void Game::_load_map_from_registry() {
    MapRegistry& reg = reg_of(registry);
    if (online && !connection->is_server()) HostArena::take(reg, game_settings_record, connection->host_map_data());
    // A joining peer that has the host's seed builds the land itself.
    if (online && !connection->is_server() && GameSettings::has(game_settings_record, "sim_seed")) _built_own_map = true;
    if (arena_picture) {
        auto terrain = std::make_unique<PixelTerrain>();
        terrain->init_from_image(std::make_shared<Image>(*arena_picture));
        _world->set_terrain(std::move(terrain));
    } else {
        // No prepared arenas ship: the general generator builds the land,
        // from the registry's record when there is one.
        auto* gen = make_child<MapGenerator>("Map");
        _map = gen;
        // Index 0 puts the map ahead of its siblings in tree order, although the familiars and
        // panels were made earlier.
        move_child(gen, 0);
        const int64_t user_seed = GameSettings::int_of(game_settings_record, "seed", -1);
        // A copy, so the scene's fields and the user's seed are laid over it without altering the
        // registry's record for a later match.
        nlohmann::json rec = reg.current_map_data;
        // The map's prepared arena, a record of generator fields, lays over its record.
        const nlohmann::json assets = reg.get_map_assets(reg.current_map_name);
        const std::string scene_path = string_of(assets, "scene_path");
        if (auto scene = ArenaScene::load(SpellLoader::content(), scene_path)) {
            rec = ArenaScene::merged(rec, *scene);
            _using_per_map_scene = true;
            Log::info("Instanced per-map scene: ", scene_path);
        }
        if (!_using_per_map_scene) _copy_texture_adjustments(*gen);
        if (rec.is_object() && !rec.empty()) {
            // Applied last, so it wins over the seed of the record and the scene. Only negative
            // means unset: with 7 in the record and 0 in the settings, the land is built from 0.
            if (user_seed >= 0) rec["seed"] = user_seed;
            reg.apply_to_generator(*gen, rec);
        } else {
            if (user_seed >= 0) gen->map_seed = user_seed;
            gen->force_seed = true;
            gen->generate_map();
        }
        if (gen->pixel_terrain) _world->bind_terrain(gen->pixel_terrain);
    }
    if (PixelTerrain* t = pixel_terrain()) _world->input().set_arena_size(t->width, t->height);
    _water = make_child<Water>();
    _water->set_process_mode(ProcessMode::ALWAYS);
}

// Returns false with the present land kept if the picture is refused, or true once terrain, input
// size, water and debris have been refitted. It does not wait for the tree, so callers add their
// own pause.
bool Game::_load_terrain_png(const std::vector<uint8_t>& png) {
    // The arena's own bounds, checked against the picture's header before
    // anything is decoded: a small file may declare a huge picture.
    ImageLimits arena;
    arena.max_width = MapDataRecord::MAX_WIDTH_PX;
    arena.max_height = MapDataRecord::MAX_HEIGHT_PX;
    // Widened before the multiplication, so the product is not computed in a narrower type.
    arena.max_pixels = int64_t(MapDataRecord::MAX_WIDTH_PX) * MapDataRecord::MAX_HEIGHT_PX;
    Image picture = PngCodec::decode(png, arena, "terrain picture");
    if (picture.empty()) {
        Log::error("Terrain picture refused; keeping the land");
        return false;
    }
    // With a generator, the decoded picture serves only as the check and the generator reads the
    // bytes itself; without one, the decoded picture becomes the terrain.
    if (auto* gen = dynamic_cast<MapGenerator*>(_map)) {
        if (!gen->load_terrain_from_png_bytes(png)) {
            Log::error("Terrain picture refused; keeping the land");
            return false;
        }
        if (gen->pixel_terrain) _world->bind_terrain(gen->pixel_terrain);
    } else {
        auto terrain = std::make_unique<PixelTerrain>();
        terrain->init_from_image(std::make_shared<Image>(std::move(picture)));
        _world->set_terrain(std::move(terrain));
    }
    if (PixelTerrain* t = pixel_terrain()) _world->input().set_arena_size(t->width, t->height);
    _update_water_and_border_dimensions();
    // The classic type comes after the refit: the debris saw the arena's own.
    if (auto* gen = dynamic_cast<MapGenerator*>(_map)) {
        MapRegistry& reg = reg_of(registry);
        // A match with settings looks the map up by their name in canonical form; otherwise the
        // registry's current name is used. An unknown map, or a negative classic_type, leaves the
        // generator's own value.
        const std::string name = reg.has_meta(MapRegistry::GAME_SETTINGS)
                                     ? MapRegistry::canonical(string_of(game_settings_record, "map"))
                                     : reg.current_map_name;
        if (const MapRegistry::MapEntry* entry = reg.find(name); entry && entry->classic_type >= 0)
            gen->classic_terrain_type = entry->classic_type;
    }
    return true;
}

// Must run after each change of land. The water is sized in tiles, hence the division of the pixel
// sizes by TILE. Before the water exists, only the debris is placed.
void Game::_update_water_and_border_dimensions() {
    if (_water) {
        if (PixelTerrain* t = pixel_terrain()) _water->update_dimensions(t->width / TILE, t->height / TILE);
        else _water->update_dimensions();
    }
    // The border and the camera refit with the presentation; then the debris.
    services->_place_dodozazoz_debris(*this);
}

}  // namespace qel
