// State hashes and the tick trace.
//
// Light hash (compared every 60 ticks in replays, and by the move checks):
//   [seat, turn, phase, [x16, y16, hp] per wendrel with a mover,
//    [x16, y16, hp] per minion with a mover]
//   x16 = round(x * 16), halves away from zero.
//
// Full state hash (compared at turn starts). A list; each simulation area
// appends its own entries at the end, never in between:
//   sim_frame, turn, seat, phase, rounds,
//   per wendrel: [x, y, vx, vy as bits, flags, hp, max hp, shield hp, tower hp],
//   per minion: [x, y, vx, vy as bits, flags, hp, owner],
//   per seat: its charges [slot count, each remaining],
//   live projectiles: [spell id, x, y, vx, vy bits, age] each,
//   water line and floor as bits, resolve and settle accumulators as bits,
//   sequential-fire accumulator as bits, the terrain bytes,
//   then, as one list where the combat side keeps them, the lasting tables:
//   buffs, cooldowns and statuses by seat, damage auras, persistent effects
//   and rain, storms, dark defences, pending chain hops, the map events'
//   volcanoes, flocks and throws.
//
// Rest hash (the idle freeze): each mover's position and velocity bits,
// health, the phase, the seat, live projectiles and the familiars' shown
// positions; four equal ticks in a row mean the world is at rest.

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "match/InputLog.h"
#include "platform/det/DetHasher.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

int64_t x16(double v) { return static_cast<int64_t>(std::llround(v * 16.0)); }
int64_t bits(double v) { return std::bit_cast<int64_t>(v); }

int64_t mover_flags(const PixelMover& m) {
    return (m.on_ground ? 1 : 0) | (m.frozen ? 2 : 0) | (m.flight_mode ? 4 : 0) | (m.knocked ? 8 : 0);
}

void add_mover(DetHasher& h, const PixelMover& m) {
    h.add_int(bits(m.pos_x)).add_int(bits(m.pos_y)).add_int(bits(m.vel_x)).add_int(bits(m.vel_y)).add_int(mover_flags(m));
}

std::string hex_double(double v) {
    const uint64_t b = std::bit_cast<uint64_t>(v);
    char out[17];
    // Little-endian byte order: the lowest byte first.
    for (int i = 0; i < 8; ++i) std::snprintf(out + 2 * i, 3, "%02x", static_cast<unsigned>((b >> (8 * i)) & 0xff));
    return std::string(out, 16);
}

}  // namespace

int64_t Game::_light_hash() const {
    DetHasher h;
    h.begin_list().add_int(current_player_index_v).add_int(turn_number).add_int(static_cast<int>(turn_phase_v));
    for (const Player* p : players) {
        if (!p || !p->mover) continue;
        h.begin_list().add_int(x16(p->mover->pos_x)).add_int(x16(p->mover->pos_y)).add_int(p->hp).end_list();
    }
    for (const Creature* c : creatures) {
        if (!c || !c->mover) continue;
        h.begin_list().add_int(x16(c->mover->pos_x)).add_int(x16(c->mover->pos_y)).add_int(c->creature_hp).end_list();
    }
    h.end_list();
    return h.finish();
}

int64_t Game::full_state_hash() const {
    DetHasher h;
    h.begin_list();
    h.add_int(_sim_frame).add_int(turn_number).add_int(current_player_index_v).add_int(static_cast<int>(turn_phase_v));
    h.add_int(_rounds_completed);
    h.begin_list();
    for (size_t s = 0; s < players.size(); ++s) {
        const Player* p = players[s];
        h.begin_list();
        if (p && p->mover) add_mover(h, *p->mover);
        if (p) h.add_int(p->hp).add_int(p->MAX_HP).add_int(p->shield_hp).add_int(p->tower_hp);
        h.add_int(player_dead(static_cast<int>(s)) ? 1 : 0);
        h.end_list();
    }
    h.end_list().begin_list();
    for (const Creature* c : creatures) {
        h.begin_list();
        if (c && c->mover) add_mover(h, *c->mover);
        if (c) h.add_int(c->creature_hp).add_int(c->owner_player_index);
        h.end_list();
    }
    h.end_list().begin_list();
    for (const SpellbookPanel* panel : spellbook_panels) {
        h.begin_list().add_int(static_cast<int64_t>(panel->charges_remaining.size()));
        for (int c : panel->charges_remaining) h.add_int(c);
        h.end_list();
    }
    h.end_list().begin_list();
    for (const auto& entry : services->projectile_state(*this)) {
        h.begin_list();
        for (int64_t v : entry) h.add_int(v);
        h.end_list();
    }
    h.end_list();
    h.add_int(_water ? bits(_water->water_y_position) : 0).add_int(_water ? bits(_water->floor_y_position) : 0);
    h.add_int(bits(resolve_timer)).add_int(bits(_resolve_held)).add_int(bits(_turn_start_held));
    h.add_int(bits(_seq_fire_tick_accum)).add_int(_seq_fire_remaining);
    if (const PixelTerrain* t = pixel_terrain(); t && t->terrain_image) h.add_bytes(t->terrain_image->bytes());
    else h.add_bytes(std::string_view());
    // The lasting tables join only where a combat side keeps them.
    if (const std::vector<int64_t> lasting = services->lasting_state(*this); !lasting.empty()) {
        h.begin_list();
        for (int64_t v : lasting) h.add_int(v);
        h.end_list();
    }
    h.end_list();
    return h.finish();
}

int64_t Game::rest_hash() const {
    DetHasher h;
    h.begin_list().add_int(static_cast<int>(turn_phase_v)).add_int(current_player_index_v);
    for (const Player* p : players) {
        if (!p) continue;
        if (p->mover) add_mover(h, *p->mover);
        h.add_int(p->hp);
    }
    for (const Creature* c : creatures) {
        if (!c) continue;
        if (c->mover) add_mover(h, *c->mover);
        h.add_int(c->creature_hp);
    }
    h.add_int(static_cast<int64_t>(services->live_projectiles(*this)));
    if (_familiars) {
        for (const Familiars::SeatState& st : _familiars->states()) {
            if (st.shown) h.add_int(st.shown->x).add_int(st.shown->y);
            else h.add_int(-1);
        }
    }
    h.end_list();
    return h.finish();
}

int64_t Game::land_hash() const {
    const PixelTerrain* t = pixel_terrain();
    if (!t || !t->terrain_image || t->terrain_image->empty()) return 0;
    return DetHasher::hash_bytes(t->terrain_image->bytes());
}

void Game::_replay_check() {
    if (_sim_frame % LIGHT_HASH_EVERY != 0) return;
    const int64_t h = _light_hash();
    if (!input_replay_active) {
        light_hashes.push_back(h);
        return;
    }
    const nlohmann::json& light = _input_replay_data.contains("light") ? _input_replay_data["light"] : nlohmann::json();
    const size_t index = static_cast<size_t>(_sim_frame / LIGHT_HASH_EVERY);
    if (!light.is_array() || index >= light.size() || !light[index].is_number_integer()) return;
    if (light[index].get<int64_t>() != h && !desynced) {
        desynced = true;
        _probe_first_diff = _sim_frame;
        Log::warn("Input replay differs from its recording at tick ", _sim_frame);
    }
    // The probe runs on to the end of its log; any other replay falls back once.
    if (!resim_probe && desynced && !_replay_fell_back) _replay_fallback();
}

void Game::_open_trace() {
    _tick_trace_tried = true;
    std::string name = trace_path;
    if (name.empty()) name = Env::get("QEL_TICK_TRACE");
    if (name.empty() && registry) {
        const nlohmann::json v = registry->get_meta(MapRegistry::RESIM_TRACE, "");
        if (v.is_string()) name = v.get<std::string>();
    }
    if (registry && registry->has_meta(MapRegistry::RESIM_TRACE_EXACT)) trace_exact = true;
    if (name.empty() || trace_to_memory) return;
    for (size_t at = name.find("%p"); at != std::string::npos; at = name.find("%p", at))
        name.replace(at, 2, std::to_string(::getpid()));
    // Tried once; never through a symbolic link (the path comes from outside).
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) _tick_trace = ::fdopen(fd, "w");
    if (!_tick_trace) {
        if (fd >= 0) ::close(fd);
        Log::error("Tick trace: cannot open ", name);
    }
}

void Game::_write_trace_line(const std::string& line) {
    if (trace_to_memory) trace_lines.push_back(line);
    if (_tick_trace) {
        std::fputs(line.c_str(), _tick_trace);
        std::fputc('\n', _tick_trace);
    }
}

void Game::_trace_tick() {
    if (!_tick_trace_tried) _open_trace();
    if (!_tick_trace && !trace_to_memory) return;
    std::string units;
    auto sep = [&]() {
        if (!units.empty()) units += ' ';
    };
    for (const Player* p : players) {
        if (!p || !p->mover) continue;
        sep();
        const PixelMover& m = *p->mover;
        if (trace_exact) units += hex_double(m.pos_x) + hex_double(m.pos_y) + hex_double(m.vel_x) + hex_double(m.vel_y);
        else units += std::to_string(x16(m.pos_x)) + "," + std::to_string(x16(m.pos_y)) + "," + std::to_string(p->hp);
    }
    for (const Creature* c : creatures) {
        if (!c || !c->mover) continue;
        sep();
        const PixelMover& m = *c->mover;
        if (trace_exact)
            units += "c" + hex_double(m.pos_x) + hex_double(m.pos_y) + hex_double(m.vel_x) + hex_double(m.vel_y);
        else
            units += "c" + std::to_string(x16(m.pos_x)) + "," + std::to_string(x16(m.pos_y)) + "," + std::to_string(c->creature_hp);
    }
    const std::vector<std::string> shots = services->projectile_trace(*this, trace_exact);
    std::string shot_text;
    for (const std::string& s : shots) {
        if (!shot_text.empty()) shot_text += ' ';
        shot_text += s;
    }
    char head[96];
    if (trace_exact) {
        std::snprintf(head, sizeof head, "%" PRId64 " ph%d cur%d | ", _sim_frame, static_cast<int>(turn_phase_v),
                      current_player_index_v);
        _write_trace_line(head + units + " | " + shot_text);
    } else {
        std::snprintf(head, sizeof head, "%" PRId64 " ph%d cur%d turn%d | ", _sim_frame, static_cast<int>(turn_phase_v),
                      current_player_index_v, turn_number);
        _write_trace_line(head + units + " | " + std::to_string(shots.size()) + ": " + shot_text);
    }
}

nlohmann::json Game::input_replay_record() const {
    nlohmann::json settings = game_settings_record;
    settings.erase("password");
    settings["players"] = seat_count();
    nlohmann::json loadouts = nlohmann::json::array();
    for (const auto& ids : loadout_ids()) loadouts.push_back(ids);
    nlohmann::json staff = nlohmann::json::array();
    for (int s = 0; s < seat_count(); ++s) staff.push_back(is_staff(s));
    nlohmann::json hashes = nlohmann::json::array();
    for (const auto& h : turn_hashes) hashes.push_back({h[0], h[1], h[2]});
    return {{"v", 1},
            {"sim_seed", sim_seed},
            {"settings", settings},
            {"loadout", _own_loadout_paths},
            {"loadouts", loadouts},
            {"staff", staff},
            {"log", InputLog::_rle(input_log)},
            {"light", light_hashes},
            {"hashes", hashes}};
}

}  // namespace qel
