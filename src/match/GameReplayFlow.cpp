// The input-log replay's ways out: the re-simulation probe's verdict, the
// fallback to the file's picture recording after a difference, seeking, and
// muting while fast-forwarding.

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "match/Game.h"
#include "platform/log/Log.h"
#include "platform/os/Device.h"
#include "platform/os/Env.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

namespace qel {

void Game::_reload_screen() {
    ++screen_reloads;
    if (reload_screen) reload_screen();
    else if (SceneTree* t = tree()) t->reload_current_scene();
}

void Game::_resim_done(const std::string& how, int code) {
    char line[160];
    std::snprintf(line, sizeof line, "RESIM DONE on %s: %" PRId64 " ticks, ", Device::os_name().c_str(), _sim_frame);
    Log::info(line, how);
    _trace.close();
    quit_requested = true;
    if (quit_program) quit_program(code);
}

void Game::_replay_fallback() {
    _replay_fell_back = true;
    if (resim_probe) {
        _resim_done("first difference at tick " +
                        std::to_string(_probe_first_diff >= 0 ? _probe_first_diff : _sim_frame) +
                        " (a turn's state; stopped there)",
                    1);
        return;
    }
    // A record handed over directly has no picture recording to fall back on.
    if (_input_replay_path.empty() || !registry) return;
    _replay_mute(false);
    registry->set_meta(MapRegistry::REPLAY_PATH, _input_replay_path);
    registry->set_meta(MapRegistry::REPLAY_FORCE_STATE, true);
    registry->set_meta(MapRegistry::REPLAY_SEEK_SECONDS, static_cast<double>(_sim_frame) / 60.0);
    _reload_screen();
}

void Game::_replay_turn_check(const std::array<int64_t, 3>& mine) {
    const auto it = _input_replay_data.find("hashes");
    if (it == _input_replay_data.end() || !it->is_array()) return;
    const nlohmann::json& hashes = *it;
    // Both lists run in tick order: pass the recorded turns before this one.
    auto tick_of = [&](size_t i) -> int64_t {
        const nlohmann::json& e = hashes[i];
        return e.is_array() && e.size() == 3 && e[0].is_number_integer() ? e[0].get<int64_t>() : -1;
    };
    while (_replay_hash_next < hashes.size() && tick_of(_replay_hash_next) < mine[0]) ++_replay_hash_next;
    if (_replay_hash_next >= hashes.size() || tick_of(_replay_hash_next) != mine[0]) return;
    const nlohmann::json& e = hashes[_replay_hash_next++];
    if (!e[2].is_number_integer()) return;
    ++_replay_checks;
    if (e[2].get<int64_t>() == mine[2]) return;
    if (!desynced) {
        desynced = true;
        _probe_first_diff = mine[0];
        Log::warn("Input replay differs from its recording at tick ", mine[0], " (turn ", mine[1], ")");
    }
    if (!_replay_fell_back) _replay_fallback();
}

void Game::replay_seek(int64_t tick) {
    if (!input_replay_active) return;
    tick = std::clamp<int64_t>(tick, 0, static_cast<int64_t>(input_replay.size()));
    if (tick >= _sim_frame) {
        _replay_ff_to = tick;
        return;
    }
    _replay_mute(false);
    if (!registry) return;
    if (!_input_replay_path.empty()) registry->set_meta(MapRegistry::REPLAY_PATH, _input_replay_path);
    else registry->set_meta(MapRegistry::INPUT_REPLAY, _input_replay_data);
    registry->set_meta(MapRegistry::REPLAY_SEEK_FRAME, tick);
    _reload_screen();
}

void Game::_replay_mute(bool on) {
    if (on == _muted) return;
    _muted = on;
    events().add(MasterMuteSet{on});
}

double Game::_replay_rate() const {
    static const std::string rate = Env::dev_get("QEL_REPLAY_RATE");
    if (!rate.empty()) {
        char* end = nullptr;
        const double r = std::strtod(rate.c_str(), &end);
        if (end && *end == '\0' && r > 0.0 && r <= 64.0) return r;
    }
    if (resim_probe) return 8.0;
    return std::clamp(replay_speed, 1, 8);
}

bool Game::_has_replay_terrain() const {
    const auto it = _input_replay_data.find("terrain");
    if (it == _input_replay_data.end()) return false;
    // A replay file keeps the opening picture as bytes, a record as a list of them.
    if (it->is_binary()) return !it->get_binary().empty();
    return it->is_array() && !it->empty();
}

}  // namespace qel
