/*
 * Checks a playing log against the hashes in its record and reacts to the first difference.
 * check_light compares by a fixed tick interval and check_turn by the tick of each turn; both
 * share the desync mark in the play log and the _fell_back flag, so the fallback is started once.
 * Falling back and seeking backwards leave their request in the registry's meta values and then
 * reload the screen, while seeking forwards only sets a target tick.
 */
#include "match/InputReplay.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "match/Game.h"
#include "platform/log/Log.h"
#include "platform/os/Device.h"
#include "platform/os/Env.h"
#include "world/MapRegistry.h"

namespace qel {

void InputReplay::done(const std::string& how, int code) {
    Game& g = _game;
    char line[160];
    std::snprintf(line, sizeof line, "RESIM DONE on %s: %" PRId64 " ticks, ", Device::os_name().c_str(),
                  g.state().sim_frame);
    Log::info(line, how);
    g.trace().close();
    _quit_requested = true;
    if (g.ports().quit_program) g.ports().quit_program(code);
}

void InputReplay::fall_back() {
    Game& g = _game;
    // Set before anything else, because both checks test it to avoid starting a second fallback.
    _fell_back = true;
    if (g.log_replay().probe()) {
        // Without a noted difference (-1) the current tick is reported instead.
        done("first difference at tick " + std::to_string(_first_diff >= 0 ? _first_diff : g.state().sim_frame) +
                 " (a turn's state; stopped there)",
             1);
        return;
    }
    // A record handed over directly has no picture recording to fall back on.
    if (g.log_replay().path().empty() || !g.ports().registry) return;
    mute(false);
    g.ports().registry->set_meta(MapRegistry::REPLAY_PATH, g.log_replay().path());
    g.ports().registry->set_meta(MapRegistry::REPLAY_FORCE_STATE, true);
    // The position is handed over in seconds at 60 ticks each: tick 5400 becomes 90.0. All the
    // values must be set before the reload below.
    g.ports().registry->set_meta(MapRegistry::REPLAY_SEEK_SECONDS, static_cast<double>(g.state().sim_frame) / 60.0);
    g._reload_screen();
}

// mine holds the tick, the turn and the hash, in that order, like each recorded entry. With
// recorded ticks 100, 250 and 400, a call for 250 passes 100, compares 250 and leaves _hash_next
// on 400, so calls must come in tick order.
void InputReplay::check_turn(const std::array<int64_t, 3>& mine) {
    Game& g = _game;
    const auto it = g.log_replay().record().find("hashes");
    if (it == g.log_replay().record().end() || !it->is_array()) return;
    const nlohmann::json& hashes = *it;
    // Both lists run in tick order: pass the recorded turns before this one.
    auto tick_of = [&](size_t i) -> int64_t {
        const nlohmann::json& e = hashes[i];
        // A malformed entry reads as tick -1, which lies below every real tick and is therefore
        // passed over.
        return e.is_array() && e.size() == 3 && e[0].is_number_integer() ? e[0].get<int64_t>() : -1;
    };
    while (_hash_next < hashes.size() && tick_of(_hash_next) < mine[0]) ++_hash_next;
    // No recorded turn at this tick: the index stays where it is, so a later turn can still meet
    // that entry.
    if (_hash_next >= hashes.size() || tick_of(_hash_next) != mine[0]) return;
    const nlohmann::json& e = hashes[_hash_next++];
    if (!e[2].is_number_integer()) return;
    ++_checks;
    if (e[2].get<int64_t>() == mine[2]) return;
    // The tick is noted only when this call sets the mark, so a difference already found by the
    // light check keeps its earlier tick.
    if (g.play_log().mark_desynced()) {
        _first_diff = mine[0];
        Log::warn("Input replay differs from its recording at tick ", mine[0], " (turn ", mine[1], ")");
    }
    if (!_fell_back) fall_back();
}

void InputReplay::seek(int64_t tick) {
    Game& g = _game;
    if (!g.log_replay().active()) return;
    // The upper limit is the sample count itself, one past the last index, which means the end of
    // the log.
    tick = std::clamp<int64_t>(tick, 0, static_cast<int64_t>(g.log_replay().samples().size()));
    if (tick >= g.state().sim_frame) {
        fast_forward_to(tick);
        return;
    }
    // The simulation cannot run backwards, so an earlier tick is reached by loading the match
    // again. The sound is switched back on first, since a fast-forward may have muted it.
    mute(false);
    if (!g.ports().registry) return;
    // A replay from a file is passed on by its path; one handed over directly has none, so its
    // whole record goes instead.
    if (!g.log_replay().path().empty()) g.ports().registry->set_meta(MapRegistry::REPLAY_PATH, g.log_replay().path());
    else g.ports().registry->set_meta(MapRegistry::INPUT_REPLAY, g.log_replay().record());
    g.ports().registry->set_meta(MapRegistry::REPLAY_SEEK_FRAME, tick);
    g._reload_screen();
}

void InputReplay::mute(bool on) {
    Game& g = _game;
    if (on == _muted) return;
    _muted = on;
    g.events().add(MasterMuteSet{on});
}

double InputReplay::rate() const {
    const Game& g = _game;
    // Read once per process; later changes to the variable have no effect.
    static const std::string forced = Env::dev_get("QEL_REPLAY_RATE");
    if (!forced.empty()) {
        char* end = nullptr;
        const double r = std::strtod(forced.c_str(), &end);
        // The whole text must be a number above 0 and up to 64: "0.5" plays at half speed, while
        // "4x" is ignored.
        if (end && *end == '\0' && r > 0.0 && r <= 64.0) return r;
    }
    if (g.log_replay().probe()) return 8.0;
    // set_speed stores its argument unchecked, so the limits are applied here.
    return std::clamp(_speed, 1, 8);
}

bool InputReplay::has_terrain() const {
    const Game& g = _game;
    const auto it = g.log_replay().record().find("terrain");
    if (it == g.log_replay().record().end()) return false;
    // A replay file keeps the opening picture as bytes, a record as a list of them.
    if (it->is_binary()) return !it->get_binary().empty();
    return it->is_array() && !it->empty();
}

void InputReplay::check_light() {
    Game& g = _game;
    // Tick 0 passes too, so the first hash belongs to tick 0 and entry i to tick i *
    // LIGHT_HASH_EVERY. The index computed below relies on that.
    if (g.state().sim_frame % Game::LIGHT_HASH_EVERY != 0) return;
    const int64_t h = g._light_hash();
    if (!g.log_replay().active()) {
        g.play_log().add_light_hash(h);
        return;
    }
    const nlohmann::json& light =
        g.log_replay().record().contains("light") ? g.log_replay().record()["light"] : nlohmann::json();
    const size_t index = static_cast<size_t>(g.state().sim_frame / Game::LIGHT_HASH_EVERY);
    // A record with no hash for this tick counts as no difference.
    if (!light.is_array() || index >= light.size() || !light[index].is_number_integer()) return;
    if (light[index].get<int64_t>() != h && g.play_log().mark_desynced()) {
        _first_diff = g.state().sim_frame;
        Log::warn("Input replay differs from its recording at tick ", g.state().sim_frame);
    }
    // The probe runs on to the end of its log; any other replay falls back once.
    if (!g.log_replay().probe() && g.play_log().desynced() && !_fell_back) fall_back();
}

}  // namespace qel
