/*
 * Builds the record from which another machine can join a running match, and reads such a record
 * back in. The host's side adds a "lockstep" block to a general snapshot: seed, inputs so far,
 * inputs still waiting, loadouts and settings. A watcher takes the settings first and then the
 * rest, which fills `_history`. From there `catch_up_sample` hands out the stored inputs by
 * simulation frame at raised speed until they run out, then restores speed and sound. The rejoin
 * flags decide whether the seat is asked for at that point, and which banner shows.
 */
#include "match/Spectating.h"

#include <algorithm>
#include <cctype>

#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/InputLog.h"
#include "platform/image/PngCodec.h"
#include "platform/log/Log.h"
#include "world/MapRegistry.h"
#include "units/Outfit.h"

namespace qel {

namespace {

std::string rgb_hex(const Color& c) {
    // Six hexadecimal digits, no alpha.
    std::string h = c.to_hex();
    // The leading '#' goes before the cut, or it would take one of the six places: "#ff8800"
    // becomes "ff8800".
    if (!h.empty() && h[0] == '#') h.erase(0, 1);
    return h.substr(0, 6);
}

// "3" -> 3 for the whole-number keys of the catch-up record; none otherwise.
std::optional<int64_t> key_int(const std::string& k) {
    // At most 18 characters, so the value always fits in 64 bits and `strtoll` cannot overflow.
    if (k.empty() || k.size() > 18) return std::nullopt;
    char* end = nullptr;
    const long long v = std::strtoll(k.c_str(), &end, 10);
    // The whole key must be used up: "12a" stops at 'a' and gives none instead of 12.
    if (!end || *end != '\0') return std::nullopt;
    return v;
}

// Upper limit on waiting samples taken from one snapshot, counted over all ticks and peers
// together.
constexpr size_t MAX_PENDING_ENTRIES = 20000;

}  // namespace

// Gives an empty object when there is no player or no outfit, so callers can store the result
// without a check. "original" and "entrance" are left out when empty; the four colours are present
// for every outfit.
nlohmann::json Spectating::outfit_record(const Player* p) {
    if (!p || !p->outfit) return nlohmann::json::object();
    const Outfit& o = *p->outfit;
    nlohmann::json d = {{"primary_color", rgb_hex(o.primary_color)},
                        {"secondary_color", rgb_hex(o.secondary_color)},
                        {"hair_color", rgb_hex(o.hair_color)},
                        {"skin_color", rgb_hex(o.skin_color)}};
    if (!o.original.empty()) {
        nlohmann::json parts = nlohmann::json::object();
        for (const auto& [k, v] : o.original) parts[k] = v;
        d["original"] = parts;
    }
    // A watcher or a replay plays the seat's entrance too.
    if (!o.entrance.empty()) d["entrance"] = o.entrance;
    return d;
}

// Reads the match without changing it. Each seat gets an entry even when it has no player, with
// zero position and hp, so an entry's place in "players" is its seat number. `apply_start` relies
// on that order.
nlohmann::json Spectating::snapshot(bool with_terrain) const {
    const Game& g = _game;
    nlohmann::json snap = nlohmann::json::object();
    snap["map"] = GameSettings::has(g.setup().settings, "map") && g.setup().settings["map"].is_string()
                      ? g.setup().settings["map"].get<std::string>()
                      : std::string();
    snap["title"] = GameSettings::has(g.setup().settings, "game_name") && g.setup().settings["game_name"].is_string()
                        ? g.setup().settings["game_name"].get<std::string>()
                        : std::string();
    // Stays empty when no terrain is wanted or there is none; the "terrain" key is then still
    // written, as an empty binary.
    std::vector<uint8_t> png;
    if (with_terrain && g.pixel_terrain() && g.pixel_terrain()->terrain_image &&
        !g.pixel_terrain()->terrain_image->empty())
        png = PngCodec::encode(*g.pixel_terrain()->terrain_image);
    snap["terrain"] = nlohmann::json::binary(std::move(png));
    snap["turn_time"] = g.turn_clock().limit();
    snap["time_left"] = g.turn_clock().left();
    snap["current"] = g.turns().seat();
    snap["rounds"] = g.turns().rounds_completed();
    // -1 stands for a match without water.
    snap["water_y"] = g.water() ? static_cast<int64_t>(g.water()->water_y_position) : -1;
    nlohmann::json players_out = nlohmann::json::array();
    const nlohmann::json roster = g.ports().connection->roster();
    for (int s = 0; s < g.seat_count(); ++s) {
        const Player* p = g.player(s);
        const int64_t peer = g.online() ? g.seating().peer_of(s, 0) : 0;
        nlohmann::json entry = {
            {"peer", peer},
            {"pos", p ? nlohmann::json::array({p->position.x, p->position.y}) : nlohmann::json::array({0.0, 0.0})},
            {"hp", p ? p->hp : 0},
            {"dead", g.player_dead(s)},
            {"facing_right", p ? p->facing_right : true}};
        std::string name = p ? p->display_name : std::string();
        nlohmann::json outfit = outfit_record(p);
        // For a seat held by a person online, the roster fills in what the player lacks. Its name
        // is used only if the player has none, while its outfit replaces the player's whenever it
        // is not empty.
        if (g.online() && !g.is_bot(s) && roster.is_array()) {
            for (const auto& r : roster) {
                if (!r.is_object() || GameSettings::int_of(r, "peer", 0) != peer) continue;
                if (name.empty() && r.contains("name") && r["name"].is_string())
                    name = r["name"].get<std::string>().substr(0, 16);
                if (r.contains("outfit") && r["outfit"].is_object() && !r["outfit"].empty()) outfit = r["outfit"];
            }
        }
        // A seat whose person left keeps the name it started with.
        if (name.empty() && g.online() && !g.is_bot(s)) name = g.seating().roster_name(s).substr(0, 16);
        entry["name"] = name;
        entry["outfit"] = outfit;
        players_out.push_back(std::move(entry));
    }
    snap["players"] = std::move(players_out);
    nlohmann::json creatures_out = nlohmann::json::array();
    for (const Creature* c : g.state().creatures) {
        // Only minions of a content record can be made again from the snapshot.
        if (!c || !c->summon_spell || c->summon_spell->resource_path.empty()) continue;
        creatures_out.push_back({{"spell", c->summon_spell->resource_path},
                                 {"owner", c->owner_player_index},
                                 {"pos", nlohmann::json::array({c->position.x, c->position.y})},
                                 {"hp", c->creature_hp}});
    }
    snap["creatures"] = std::move(creatures_out);
    return snap;
}

// Does nothing before the game has started or on a machine that is not the server. The picture of
// the land is not sent to a watcher; the hash of the initial land goes in the record.
void Spectating::send_snapshot(int64_t peer) {
    Game& g = _game;
    if (!g.game_started() || !g.ports().connection->is_server()) return;
    nlohmann::json snap = snapshot(false);
    snap["terrain"] = nlohmann::json::binary({});
    snap["terrain_hash"] = g.initial_land_hash();
    nlohmann::json pending = nlohmann::json::object();
    // JSON object keys are text, so tick and peer are written as decimal strings: peer 3's sample
    // for tick 120 is stored under "120", then "3". `apply_start` turns them back with `key_int`.
    for (const auto& [tick, by_peer] : g.lockstep_session().inbox().pending()) {
        nlohmann::json row = nlohmann::json::object();
        for (const auto& [p, s] : by_peer) row[std::to_string(p)] = s;
        pending[std::to_string(tick)] = row;
    }
    nlohmann::json loadouts = nlohmann::json::array();
    for (const auto& ids : g.books().loadout_ids()) loadouts.push_back(ids);
    nlohmann::json staff = nlohmann::json::array();
    for (int s = 0; s < g.seat_count(); ++s) staff.push_back(g.is_staff(s));
    nlohmann::json settings = g.setup().settings.is_object() ? g.setup().settings : nlohmann::json::object();
    // `settings` is a copy, so the password is dropped from what is sent while the match keeps its
    // own.
    settings.erase("password");
    nlohmann::json lockstep = {{"sim_seed", g.setup().sim_seed},
                               {"log_runs", InputLog::_rle(g.play_log().input_log())},
                               {"pending", pending},
                               {"loadouts", loadouts},
                               {"staff", staff},
                               {"settings", settings}};
    // Must come before the block is moved into the snapshot; `read_owners` takes these entries
    // back out on the watcher's side.
    g.seating().write_owners(lockstep);
    snap["lockstep"] = std::move(lockstep);
    g.ports().connection->send_snapshot(peer, snap);
    const std::string who = g.ports().connection->spectator_name(peer);
    g.chat().system_line((who.empty() ? std::string("Someone") : who) + " is watching.");
}

// Returns false, with nothing changed, when the snapshot has no filled "lockstep" block. It has to
// run before `apply_start`, which reads the turn time, round and map event rules from the match's
// settings and not from the snapshot.
bool Spectating::take_settings(const nlohmann::json& snapshot) {
    Game& g = _game;
    if (!snapshot.is_object() || !snapshot.contains("lockstep") || !snapshot["lockstep"].is_object() ||
        snapshot["lockstep"].empty())
        return false;
    const nlohmann::json& ls = snapshot["lockstep"];
    nlohmann::json settings =
        ls.contains("settings") && ls["settings"].is_object() ? ls["settings"] : nlohmann::json::object();
    // A seed already inside the settings is kept there; the block's own seed only fills the gap.
    if (!settings.contains("sim_seed") && ls.contains("sim_seed") && ls["sim_seed"].is_number_integer())
        settings["sim_seed"] = ls["sim_seed"];
    settings.erase("password");
    if (g.ports().registry) g.ports().registry->set_meta(MapRegistry::GAME_SETTINGS, settings);
    g.settled_setup().settings = GameSettings::sanitized(settings);
    if (ls.contains("sim_seed") && ls["sim_seed"].is_number_integer())
        g.settled_setup().sim_seed = ls["sim_seed"].get<int64_t>();
    return true;
}

// Needs a JSON object, since `value` throws on other types; a true result from `take_settings`
// guarantees that.
void Spectating::apply_start(const nlohmann::json& snapshot) {
    Game& g = _game;
    const nlohmann::json ls = snapshot.value("lockstep", nlohmann::json::object());
    // Seats from the snapshot's players.
    Seating::SeatPeers peers;
    std::vector<std::string> names;
    if (snapshot.contains("players") && snapshot["players"].is_array())
        for (const auto& p : snapshot["players"]) {
            // `peers` and `names` grow together, one pair per entry, so the same index means the
            // same seat in both. Entries beyond the seat limit are dropped.
            if (static_cast<int>(peers.size()) >= GameSettings::MAX_SEATS) break;
            std::string name =
                p.is_object() && p.contains("name") && p["name"].is_string() ? p["name"].get<std::string>() : "";
            // The cast to unsigned char is needed because `std::tolower` is undefined for negative
            // values, which bytes of non-ASCII names can have.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            names.push_back(name.substr(0, 64));
            peers.emplace_back(static_cast<int>(peers.size()), p.is_object() ? GameSettings::int_of(p, "peer", 1) : 1);
        }
    g.seating().set_peers(std::move(peers));
    g.seating().set_watch_names(std::move(names));
    g.state().staff_flags.clear();
    // An entry that is not a boolean counts as false instead of being skipped, so later flags stay
    // with their seats.
    if (ls.contains("staff") && ls["staff"].is_array())
        for (const auto& f : ls["staff"]) g.state().staff_flags.push_back(f.is_boolean() && f.get<bool>());
    if (g.state().staff_flags.empty()) g.state().staff_flags.push_back(false);
    std::vector<std::vector<int64_t>> lists;
    if (ls.contains("loadouts") && ls["loadouts"].is_array())
        for (const auto& l : ls["loadouts"]) {
            // A malformed list still adds an empty one, which keeps the following loadouts at
            // their own index. Ids past the 64th are ignored.
            std::vector<int64_t> ids;
            if (l.is_array())
                for (const auto& id : l)
                    if (id.is_number_integer() && ids.size() < 64) ids.push_back(id.get<int64_t>());
            lists.push_back(std::move(ids));
        }
    if (!lists.empty()) g.books().set_player_loadouts(lists);
    // The rules start-up read before the host's settings were known.
    const nlohmann::json& st = g.setup().settings;
    if (GameSettings::has(st, "turn_time"))
        g.turn_clock().set_limit(GameSettings::real_of(st, "turn_time", g.turn_clock().limit()));
    if (ls.contains("sim_seed") && ls["sim_seed"].is_number_integer())
        g.settled_setup().sim_seed = ls["sim_seed"].get<int64_t>();
    g.cast_rules().set_round_lock(GameSettings::flag_of(st, "spell_rounds", true));
    g.settled_setup().round_limit = GameSettings::round_limit(st);
    g.settled_setup().map_event_settings.enabled = GameSettings::flag_of(st, "map_events", true);
    g.settled_setup().map_event_settings.zombie_monkeys = GameSettings::flag_of(st, "zombie_monkeys", false);
    g.settled_setup().map_event_settings.start_from = GameSettings::int_of(st, "arma_from", -1);
    // The events were made before the host's settings came: they follow the game's arena and switches now.
    g.ports().services->create_map_events(g, g.setup().map_event_settings);
    // The samples to re-play, then what the host had received but not played.
    if (ls.contains("log_runs")) _history = InputLog::_unrle(ls["log_runs"]);
    else if (ls.contains("log")) _history = InputLog::read_log(ls["log"]);
    _catching_up = !_history.empty();
    // Nothing to re-play: the sound comes back at once, as after a catch-up.
    if (!_catching_up) hide_receiving();
    size_t taken = 0;
    if (ls.contains("pending") && ls["pending"].is_object())
        for (const auto& [tk, row] : ls["pending"].items()) {
            const std::optional<int64_t> tick = key_int(tk);
            // Ticks may reach past the history by the network window: with 500 stored ticks, 0 to
            // 500 plus `NET_WINDOW` are accepted.
            if (!tick || *tick < 0 || *tick > static_cast<int64_t>(_history.size()) + Game::NET_WINDOW ||
                !row.is_object())
                continue;
            for (const auto& [pk, sample] : row.items()) {
                const std::optional<int64_t> peer = key_int(pk);
                // The count is raised last in the test, so malformed entries do not use up the
                // limit.
                if (!peer || !sample.is_array() || sample.size() > 8 || ++taken > MAX_PENDING_ENTRIES) continue;
                g.lockstep_session().store(*tick, *peer, sample);
            }
        }
    g.seating().read_owners(ls);
    Log::info("Watcher: ", _history.size(), " ticks to re-play, ", taken, " pending samples");
}

// Hiding the cover also turns the sound back on, which would otherwise stay muted in the menu.
void Spectating::failed(const std::string& reason) {
    Game& g = _game;
    Log::warn("Spectating failed: ", reason);
    hide_receiving();
    g.ports().services->leave_to_menu(g, "Home", reason);
    g.ports().connection->close();
    g.mark_left();
}

// At most one flag is set; a state other than 1 or 2 clears both.
void Spectating::set_rejoin_state(int state) {
    _rejoining = state == 1;
    _resyncing = state == 2;
}

// Picks the sample by the current frame and keeps no position of its own, so asking twice within a
// tick gives the same one. The first call at or past the end closes the catch-up, and later calls
// return none at once.
std::optional<nlohmann::json> Spectating::catch_up_sample() {
    if (!_catching_up) return std::nullopt;
    Game& g = _game;
    const int64_t frame = g.sim_frame();
    if (frame < static_cast<int64_t>(_history.size())) {
        g.sim_speed().set(Game::CATCH_UP_SPEED);
        // Whole percent, rounded down: frame 150 of 600 gives 25, and the last frame, 599, gives
        // 99.
        _receiving_percent = static_cast<int>(frame * 100 / static_cast<int64_t>(_history.size()));
        return _history[static_cast<size_t>(frame)];
    }
    _catching_up = false;
    // Reset here as well, because `hide_receiving` returns early when the cover was not shown.
    _receiving_percent = -1;
    _history.clear();
    _history.shrink_to_fit();
    g.sim_speed().set(1.0);
    hide_receiving();
    Log::info("Lockstep: caught up at tick ", frame);
    // Reached once per catch-up. The flags stay set until `stop_rejoining` or `seated_again`
    // clears them.
    if (_rejoining || _resyncing) g.peer_links().request_reclaim();
    return std::nullopt;
}

// A call while the cover is up changes nothing, not even the percent, which `catch_up_sample`
// moves on. The sound is therefore muted once per showing.
void Spectating::show_receiving(int percent) {
    if (_receiving_shown) return;
    _receiving_shown = true;
    _receiving_percent = std::clamp(percent, 0, 100);
    _game.events().add(MasterMuteSet{true});
}

void Spectating::hide_receiving() {
    // Only a shown cover sends the unmute, so each one answers an earlier mute and callers need
    // not check first.
    if (!_receiving_shown) return;
    _receiving_shown = false;
    _receiving_percent = -1;
    _game.events().add(MasterMuteSet{false});
}

void Spectating::show_banner() {
    // Being out of step is tested before rejoining; with neither flag set, the plain watcher's
    // text is used.
    _banner = _resyncing   ? "OUT OF STEP - catching up..."
              : _rejoining ? "REJOINING - catching up..."
                           : "SPECTATING   \u00b7   Esc to leave";
}

void Spectating::stop_rejoining() {
    // The flags are cleared first, since `show_banner` picks its text from them; the machine goes
    // on as an ordinary watcher.
    _rejoining = _resyncing = false;
    show_banner();
}

void Spectating::seated_again() {
    // Unlike `stop_rejoining`, this removes the banner altogether. `_watching` is not touched
    // here; it changes through `set_watching`.
    _rejoining = _resyncing = false;
    _banner.clear();
}

}  // namespace qel
