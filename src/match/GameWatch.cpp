// The spectator snapshot (the opening record of every replay and a
// watcher's start), the host's sending of it, the watcher's catch-up record
// applied, and the start of recording.

#include <algorithm>
#include <cctype>

#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/InputLog.h"
#include "match/MatchCombat.h"
#include "platform/det/DetHasher.h"
#include "platform/image/PngCodec.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "world/MapRegistry.h"
#include "units/MinionMaker.h"
#include "units/Outfit.h"

namespace qel {

namespace {

// Drops a leading '#' before the cut, so "#1a2b3cff" and "1a2b3cff" both give "1a2b3c". A shorter
// string comes back whole, without padding.
std::string rgb_hex(const Color& c) {
    // Six hexadecimal digits, no alpha.
    std::string h = c.to_hex();
    if (!h.empty() && h[0] == '#') h.erase(0, 1);
    return h.substr(0, 6);
}

// JSON object keys are strings, so seat 3 is written under "3"; key_int turns such keys back into
// numbers when a watcher applies the record.
nlohmann::json int_keyed(const std::map<int, int64_t>& m) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, v] : m) out[std::to_string(k)] = v;
    return out;
}

}  // namespace

// A missing player or outfit gives an empty object rather than null, so callers can store the
// result as it is. "original" and "entrance" are left out when empty, and readers must not count
// on them.
nlohmann::json Game::_outfit_dict(const Player* p) {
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

// Describes the match as it stands now and changes nothing in it. Settings that are absent or not
// strings become empty strings, so the keys are there in each snapshot. The data needed to re-play
// the match is not included here; _send_spectate_snapshot adds it under "lockstep".
nlohmann::json Game::_build_snapshot(bool with_terrain) const {
    nlohmann::json snap = nlohmann::json::object();
    snap["map"] = GameSettings::has(game_settings_record, "map") && game_settings_record["map"].is_string()
                      ? game_settings_record["map"].get<std::string>()
                      : std::string();
    snap["title"] =
        GameSettings::has(game_settings_record, "game_name") && game_settings_record["game_name"].is_string()
            ? game_settings_record["game_name"].get<std::string>()
            : std::string();
    // Stays empty when the land is not asked for or there is no image to encode. The "terrain" key
    // is still written, as a binary value of no bytes.
    std::vector<uint8_t> png;
    if (with_terrain && pixel_terrain() && pixel_terrain()->terrain_image && !pixel_terrain()->terrain_image->empty())
        png = PngCodec::encode(*pixel_terrain()->terrain_image);
    snap["terrain"] = nlohmann::json::binary(std::move(png));
    snap["turn_time"] = _turn_clock.limit();
    snap["time_left"] = _turn_clock.left();
    snap["current"] = _turns.seat();
    snap["rounds"] = _turns.rounds_completed();
    // The water height loses its fraction here (412.7 is sent as 412), and -1 means that the match
    // has no water.
    snap["water_y"] = _water ? static_cast<int64_t>(_water->water_y_position) : -1;
    nlohmann::json players_out = nlohmann::json::array();
    const nlohmann::json roster = connection->roster();
    // A seat without a player still gets an entry, with zero position and hp. Skipping it would
    // shift the later seats, because _apply_watch_start numbers seats by their place in this
    // array.
    for (int s = 0; s < seat_count(); ++s) {
        const Player* p = player(s);
        int64_t peer = 0;
        if (online)
            for (const auto& [seat, pe] : player_to_peer)
                if (seat == s) peer = pe;
        nlohmann::json entry = {
            {"peer", peer},
            {"pos", p ? nlohmann::json::array({p->position.x, p->position.y}) : nlohmann::json::array({0.0, 0.0})},
            {"hp", p ? p->hp : 0},
            {"dead", player_dead(s)},
            {"facing_right", p ? p->facing_right : true}};
        std::string name = p ? p->display_name : std::string();
        nlohmann::json outfit = _outfit_dict(p);
        // The roster entry is found by peer number. Its name is used only if the player has none,
        // cut to 16 bytes, while an outfit in it that is not empty replaces the one built from the
        // player.
        if (online && !is_bot(s) && roster.is_array()) {
            for (const auto& r : roster) {
                if (!r.is_object() || GameSettings::int_of(r, "peer", 0) != peer) continue;
                if (name.empty() && r.contains("name") && r["name"].is_string())
                    name = r["name"].get<std::string>().substr(0, 16);
                if (r.contains("outfit") && r["outfit"].is_object() && !r["outfit"].empty()) outfit = r["outfit"];
            }
        }
        // A seat whose person left keeps the name it started with.
        if (name.empty() && online && !is_bot(s))
            if (auto it = _seat_roster.find(s);
                it != _seat_roster.end() && it->second.contains("name") && it->second["name"].is_string())
                name = it->second["name"].get<std::string>().substr(0, 16);
        entry["name"] = name;
        entry["outfit"] = outfit;
        players_out.push_back(std::move(entry));
    }
    snap["players"] = std::move(players_out);
    nlohmann::json creatures_out = nlohmann::json::array();
    for (const Creature* c : creatures) {
        // Only minions of a content record can be made again from the snapshot.
        if (!c || !c->summon_spell || c->summon_spell->resource_path.empty()) continue;
        // The content path stands for the whole summon record, so only what differs between two
        // minions of one spell is sent beside it: owner, position and remaining health.
        creatures_out.push_back({{"spell", c->summon_spell->resource_path},
                                 {"owner", c->owner_player_index},
                                 {"pos", nlohmann::json::array({c->position.x, c->position.y})},
                                 {"hp", c->creature_hp}});
    }
    snap["creatures"] = std::move(creatures_out);
    return snap;
}

// Only the server of a started game answers. The watcher gets the input samples to re-play instead
// of the present land: the terrain goes out empty, with the hash of the initial land in its place.
// A call at any other time returns without sending or announcing anything.
void Game::_send_spectate_snapshot(int64_t peer) {
    if (!game_started || !connection->is_server()) return;
    nlohmann::json snap = _build_snapshot(false);
    snap["terrain"] = nlohmann::json::binary({});
    snap["terrain_hash"] = _initial_land_hash;
    // Samples in the inbox go out by tick and then by peer, so one from peer 2 for tick 120 is
    // found at pending["120"]["2"]. _apply_watch_start walks the same two levels.
    nlohmann::json pending = nlohmann::json::object();
    for (const auto& [tick, by_peer] : _lockstep.inbox().pending()) {
        nlohmann::json row = nlohmann::json::object();
        for (const auto& [p, s] : by_peer) row[std::to_string(p)] = s;
        pending[std::to_string(tick)] = row;
    }
    // The pairs keep their order within each seat and are written as arrays of exactly two
    // numbers, the only shape the receiving side accepts.
    nlohmann::json owners = nlohmann::json::object();
    for (const auto& [seat, list] : _seat_owners) {
        nlohmann::json l = nlohmann::json::array();
        for (const auto& [t, p] : list) l.push_back({t, p});
        owners[std::to_string(seat)] = l;
    }
    nlohmann::json loadouts = nlohmann::json::array();
    for (const auto& ids : loadout_ids()) loadouts.push_back(ids);
    nlohmann::json staff = nlohmann::json::array();
    for (int s = 0; s < seat_count(); ++s) staff.push_back(is_staff(s));
    // A copy, because the password is erased from it before sending and the host's own record must
    // keep its entries.
    nlohmann::json settings = game_settings_record.is_object() ? game_settings_record : nlohmann::json::object();
    settings.erase("password");
    // Copied into an ordered map because int_keyed takes that type only.
    std::map<int, int64_t> peer0(_seat_peer0.begin(), _seat_peer0.end());
    // These key names are a contract with _take_watch_settings and _apply_watch_start. A key
    // renamed on one side is treated there as absent, without an error.
    snap["lockstep"] = {{"sim_seed", sim_seed},  {"log_runs", InputLog::_rle(input_log)},
                        {"pending", pending},    {"takeover", int_keyed(_takeover)},
                        {"seat_owners", owners}, {"seat_peer0", int_keyed(peer0)},
                        {"loadouts", loadouts},  {"staff", staff},
                        {"settings", settings}};
    connection->send_snapshot(peer, snap);
    // The name is asked for after the snapshot has been handed over, and an empty one is announced
    // as "Someone".
    const std::string who = connection->spectator_name(peer);
    _chat.system_line((who.empty() ? std::string("Someone") : who) + " is watching.");
}

// Does nothing during a replay, when a recorder already exists or when no factory is set, so a
// second call cannot start a second recording. The factory may also return nothing, and the match
// then goes on unrecorded. begin() runs before attach(), so the recorder has its opening state
// before it is joined to the event stream.
void Game::_start_recording() {
    if (replaying || input_replay_active || _recorder || !make_recorder) return;
    // Any value that is not empty turns recording off, so setting the variable to "0" does so too.
    if (!Env::get("QEL_NO_REPLAY").empty()) return;
    if (GameSettings::flag_of(game_settings_record, "sandbox", false)) return;
    _recorder = make_recorder(*this);
    if (!_recorder) return;
    _recorder->begin(*this);
    _events->attach(_recorder);
}

// Hands back only the "data" object of what the reader returns. A missing reader, a result that is
// not an object, or a "data" entry of another type all give none, and callers have to handle that.
std::optional<nlohmann::json> Game::_read_replay(const std::string& path) {
    if (!replay_reader) {
        Log::warn("No replay reader: ", path, " is not read");
        return std::nullopt;
    }
    nlohmann::json file = replay_reader(path);
    if (!file.is_object() || !file.contains("data") || !file["data"].is_object()) return std::nullopt;
    return std::move(file["data"]);
}

// The players are switched off because a recorded picture is shown, not simulated, and with
// local_player_id at -1 no seat number matches this machine's player.
void Game::_begin_replay() {
    for (Player* p : players)
        if (p) p->set_process_mode(ProcessMode::DISABLED);
    local_player_id = -1;
    if (make_picture_player) make_picture_player(*this, picture_replay_data);
    MapRegistry& reg = registry ? *registry : MapRegistry::instance();
    // Only the presence of the mark matters here, not its value. It is removed at once so that a
    // later replay in the same process does not find it again.
    if (reg.has_meta(MapRegistry::REPLAY_SEEK_SECONDS)) {
        reg.remove_meta(MapRegistry::REPLAY_SEEK_SECONDS);
        phase_label = "RECORDED PICTURE (made by another version)";
    }
}

// Makes a minion from its summon record alone, at full health, since both current and maximum
// health come from the record. An owner outside the seats or a missing record gives null, so the
// result must be checked.
Creature* Game::_replay_spawn_creature(const SpellPtr& spell, int owner) {
    if (owner < 0 || owner >= seat_count()) return nullptr;
    if (!spell) {
        Log::error("Replay: a minion without its summon record; not shown");
        return nullptr;
    }
    MinionMaker::ReplayFields f;
    f.owner_player_index = owner;
    f.creature_hp = spell->creature_hp;
    f.creature_max_hp = spell->creature_hp;
    f.creature_size = spell->creature_size;
    f.health_display_multiplier = spell->creature_health_display_multiplier;
    f.hitbox_rect = Vec2{spell->creature_hitbox_rect.x, spell->creature_hitbox_rect.y};
    f.player_color = MinionMaker::owner_colour(*this, owner);
    f.creature_type_id = spell->creature_type_id;
    f.is_flying = spell->creature_is_flying;
    f.puff_body = spell->creature_puff_body;
    f.summon_spell = spell;
    return MinionMaker::replay(*this, *this, f);
}

// Without a recorder the note is dropped here, so callers need no check of their own.
void Game::_record(const std::string& kind, const nlohmann::json& args) {
    if (_recorder) _events->add(MatchNoted{kind, args});
}

// Needs a recorder and at least one view, so the event and its copy of the spell's shown data are
// not built when nobody would receive them.
void GameCombat::_record_boom(Point2 pos, const Spell* spell) {
    if (_game._recorder && _game.events().has_views())
        _game.events().add(BoomRecorded{pos.x, pos.y, ShownSpell::of(spell)});
}

namespace {

// "3" -> 3 for the whole-number keys of the catch-up record; none otherwise.
std::optional<int64_t> key_int(const std::string& k) {
    // Eighteen characters at most keep the value inside 64 bits, so strtoll cannot overflow. "12a"
    // is refused because parsing stops at the 'a'. "-3" does parse, which is why callers check the
    // range themselves.
    if (k.empty() || k.size() > 18) return std::nullopt;
    char* end = nullptr;
    const long long v = std::strtoll(k.c_str(), &end, 10);
    if (!end || *end != '\0') return std::nullopt;
    return v;
}

// Bounds what one catch-up record can put into the inbox, counted over all its ticks and peers
// together.
constexpr size_t MAX_PENDING_ENTRIES = 20000;

}  // namespace

// Returns false and changes nothing when the snapshot has no filled "lockstep" object. Otherwise
// it replaces game_settings_record, which _apply_watch_start reads its rules from, so this has to
// run first.
bool Game::_take_watch_settings(const nlohmann::json& snapshot) {
    if (!snapshot.is_object() || !snapshot.contains("lockstep") || !snapshot["lockstep"].is_object() ||
        snapshot["lockstep"].empty())
        return false;
    const nlohmann::json& ls = snapshot["lockstep"];
    nlohmann::json settings =
        ls.contains("settings") && ls["settings"].is_object() ? ls["settings"] : nlohmann::json::object();
    // The seed is added only if the settings do not name one. The sim_seed member below still
    // follows the "lockstep" value whenever that is an integer.
    if (!settings.contains("sim_seed") && ls.contains("sim_seed") && ls["sim_seed"].is_number_integer())
        settings["sim_seed"] = ls["sim_seed"];
    settings.erase("password");
    if (registry) registry->set_meta(MapRegistry::GAME_SETTINGS, settings);
    game_settings_record = GameSettings::sanitized(settings);
    if (ls.contains("sim_seed") && ls["sim_seed"].is_number_integer()) sim_seed = ls["sim_seed"].get<int64_t>();
    return true;
}

// Expects a snapshot that is an object, since value() throws on anything else. The order matters:
// the rules are set before the map events are made from them, and the history is read before the
// pending samples, whose tick limit depends on its length. Entries of a wrong type are skipped or
// replaced by a default, so one bad entry does not end the catch-up.
void Game::_apply_watch_start(const nlohmann::json& snapshot) {
    const nlohmann::json ls = snapshot.value("lockstep", nlohmann::json::object());
    // Seats from the snapshot's players.
    player_to_peer.clear();
    _watch_names.clear();
    if (snapshot.contains("players") && snapshot["players"].is_array())
        for (const auto& p : snapshot["players"]) {
            // The seat number is the count of seats taken so far, so the third entry becomes seat
            // 2. Entries beyond MAX_SEATS are ignored.
            if (static_cast<int>(player_to_peer.size()) >= GameSettings::MAX_SEATS) break;
            std::string name =
                p.is_object() && p.contains("name") && p["name"].is_string() ? p["name"].get<std::string>() : "";
            // The unsigned char parameter matters: std::tolower is undefined for negative values,
            // which bytes of UTF-8 names can be.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            _watch_names.push_back(name.substr(0, 64));
            player_to_peer.emplace_back(static_cast<int>(player_to_peer.size()),
                                        p.is_object() ? GameSettings::int_of(p, "peer", 1) : 1);
        }
    _staff_flags.clear();
    if (ls.contains("staff") && ls["staff"].is_array())
        for (const auto& f : ls["staff"]) _staff_flags.push_back(f.is_boolean() && f.get<bool>());
    // Leaves at least one flag in the list even when the host sent none.
    if (_staff_flags.empty()) _staff_flags.push_back(false);
    std::vector<std::vector<int64_t>> lists;
    if (ls.contains("loadouts") && ls["loadouts"].is_array())
        for (const auto& l : ls["loadouts"]) {
            // An entry that is not an array still adds an empty list, so the lists after it stay
            // with their seats. Ids past the 64th are dropped.
            std::vector<int64_t> ids;
            if (l.is_array())
                for (const auto& id : l)
                    if (id.is_number_integer() && ids.size() < 64) ids.push_back(id.get<int64_t>());
            lists.push_back(std::move(ids));
        }
    if (!lists.empty()) _set_player_loadouts(lists);
    // The rules start-up read before the host's settings were known.
    const nlohmann::json& st = game_settings_record;
    if (GameSettings::has(st, "turn_time"))
        _turn_clock.set_limit(GameSettings::real_of(st, "turn_time", _turn_clock.limit()));
    if (ls.contains("sim_seed") && ls["sim_seed"].is_number_integer()) sim_seed = ls["sim_seed"].get<int64_t>();
    spell_round_lock = GameSettings::flag_of(st, "spell_rounds", true);
    round_limit = GameSettings::round_limit(st);
    map_event_settings.enabled = GameSettings::flag_of(st, "map_events", true);
    map_event_settings.zombie_monkeys = GameSettings::flag_of(st, "zombie_monkeys", false);
    map_event_settings.start_from = GameSettings::int_of(st, "arma_from", -1);
    // The events were made before the host's settings came: they follow the game's arena and switches now.
    services->create_map_events(*this, map_event_settings);
    // The samples to re-play, then what the host had received but not played.
    if (ls.contains("log_runs")) _history = InputLog::_unrle(ls["log_runs"]);
    else if (ls.contains("log")) _history = InputLog::read_log(ls["log"]);
    // An empty history means there is nothing to re-play, whichever form of the log was read.
    _catching_up = !_history.empty();
    // Nothing to re-play: the sound comes back at once, as after a catch-up.
    if (!_catching_up) _hide_receiving();
    size_t taken = 0;
    if (ls.contains("pending") && ls["pending"].is_object())
        for (const auto& [tk, row] : ls["pending"].items()) {
            const std::optional<int64_t> tick = key_int(tk);
            if (!tick || *tick < 0 || *tick > static_cast<int64_t>(_history.size()) + NET_WINDOW || !row.is_object())
                continue;
            for (const auto& [pk, sample] : row.items()) {
                const std::optional<int64_t> peer = key_int(pk);
                // The count rises only for samples that passed the checks before it, because the
                // conditions are tried from left to right.
                if (!peer || !sample.is_array() || sample.size() > 8 || ++taken > MAX_PENDING_ENTRIES) continue;
                _lockstep.store(*tick, *peer, sample);
            }
        }
    _takeover.clear();
    if (ls.contains("takeover") && ls["takeover"].is_object())
        for (const auto& [k, v] : ls["takeover"].items())
            if (std::optional<int64_t> seat = key_int(k);
                seat && v.is_number_integer() && *seat >= 0 && *seat < GameSettings::MAX_SEATS)
                _takeover[static_cast<int>(*seat)] = v.get<int64_t>();
    _seat_owners.clear();
    if (ls.contains("seat_owners") && ls["seat_owners"].is_object())
        for (const auto& [k, v] : ls["seat_owners"].items()) {
            const std::optional<int64_t> seat = key_int(k);
            if (!seat || *seat < 0 || *seat >= GameSettings::MAX_SEATS || !v.is_array()) continue;
            // The list is made even if none of its pairs is accepted, and it takes at most 256 of
            // them.
            auto& list = _seat_owners[static_cast<int>(*seat)];
            for (const auto& e : v)
                if (e.is_array() && e.size() == 2 && e[0].is_number_integer() && e[1].is_number_integer() &&
                    list.size() < 256)
                    list.emplace_back(e[0].get<int64_t>(), e[1].get<int64_t>());
        }
    _seat_peer0.clear();
    if (ls.contains("seat_peer0") && ls["seat_peer0"].is_object())
        for (const auto& [k, v] : ls["seat_peer0"].items())
            if (std::optional<int64_t> seat = key_int(k);
                seat && v.is_number_integer() && *seat >= 0 && *seat < GameSettings::MAX_SEATS)
                _seat_peer0[static_cast<int>(*seat)] = v.get<int64_t>();
    Log::info("Watcher: ", _history.size(), " ticks to re-play, ", taken, " pending samples");
}

// The receiving state is ended first, which lifts the mute before the menu is shown. The flags set
// at the end mark the match as both left and failed at its start.
void Game::_spectate_failed(const std::string& reason) {
    Log::warn("Spectating failed: ", reason);
    _hide_receiving();
    services->leave_to_menu(*this, "Home", reason);
    connection->close();
    left_match = true;
    startup_failed = true;
}

// Mutes the sound while the catch-up runs. The early return keeps repeated calls from sending the
// mute again or resetting the percentage.
void Game::_show_receiving() {
    if (receiving_shown) return;
    receiving_shown = true;
    receiving_percent = 0;
    events().add(MasterMuteSet{true});
}

// May be called at any time: without a matching _show_receiving it does nothing, so it cannot undo
// a mute set elsewhere. A percentage of -1 means nothing is being received.
void Game::_hide_receiving() {
    if (!receiving_shown) return;
    receiving_shown = false;
    receiving_percent = -1;
    events().add(MasterMuteSet{false});
}

void Game::_show_spectator_banner() {
    // Being out of step wins over rejoining when both are set.
    spectator_banner = resyncing   ? "OUT OF STEP - catching up..."
                       : rejoining ? "REJOINING - catching up..."
                                   : "SPECTATING   \u00b7   Esc to leave";
}

}  // namespace qel
