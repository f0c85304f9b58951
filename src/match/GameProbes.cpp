// Developer probes of the controller's tick: the slow tick log and the
// artificial tick cost. Both read their switches once per process, and only a
// developer build has them; neither touches the simulation.

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "match/Game.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

namespace {

int64_t slow_limit_from_env() {
    static const int64_t limit_ms = Env::dev_integer("QEL_SLOW_TICKS", 0);
    return limit_ms > 0 ? limit_ms * 1000 : 0;
}

}  // namespace

void Game::_tick_cost_wait() {
    static const int64_t cost_ms = Env::dev_integer("QEL_TICK_COST_MS", 0);
    if (cost_ms <= 0) return;
    using clock = std::chrono::steady_clock;
    const clock::time_point until = clock::now() + std::chrono::milliseconds(cost_ms);
    while (clock::now() < until) {
    }
}

void Game::_slow_tick_probe() {
    if (_slow_limit_us < 0) _slow_limit_us = slow_limit_from_env();
    if (_slow_limit_us == 0) return;
    const int64_t now_us = static_cast<int64_t>(wall_now() * 1e6);
    const int64_t last_us = _slow_last_us;
    _slow_last_us = now_us;
    if (last_us < 0 || now_us - last_us <= _slow_limit_us) return;
    int units = 0;
    for (const Player* p : players) units += p ? 1 : 0;
    for (const Creature* c : creatures) units += c ? 1 : 0;
    // The plain trace entries start with the spell's (shortened) name.
    const std::vector<std::string> shots = _ports.services->projectile_trace(*this, false);
    std::string names = "[";
    for (size_t i = 0; i < shots.size() && i < 6; ++i) {
        if (i) names += ", ";
        names += shots[i].substr(0, shots[i].find('@'));
    }
    names += "]";
    char line[256];
    std::snprintf(line, sizeof line, "SLOW TICK %" PRId64 ": %.1f ms (turn %d, phase %d, %d units, %d shots ",
                  _sim_frame - 1, static_cast<double>(now_us - last_us) / 1000.0, _turns.number(),
                  static_cast<int>(_turns.phase()), units, static_cast<int>(_ports.services->live_projectiles(*this)));
    Log::info(line, names, ")");
    ++slow_ticks_logged;
}

}  // namespace qel
