// Developer probes of the controller's tick: the slow tick log and the
// artificial tick cost. Both read their switches once per process, and only a
// developer build has them; neither touches the simulation.

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>

#include "match/Game.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

void Game::_tick_cost_wait() {
    static const int64_t cost_ms = Env::dev_integer("QEL_TICK_COST_MS", 0);
    if (cost_ms <= 0) return;
    using clock = std::chrono::steady_clock;
    const clock::time_point until = clock::now() + std::chrono::milliseconds(cost_ms);
    while (clock::now() < until) {
    }
}

void Game::_slow_tick_probe() {
    const std::optional<int64_t> gap_us = _slow_ticks.slow_gap_us(static_cast<int64_t>(wall_now() * 1e6));
    if (!gap_us) return;
    int units = 0;
    for (const Player* p : _state.players) units += p ? 1 : 0;
    for (const Creature* c : _state.creatures) units += c ? 1 : 0;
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
                  _state.sim_frame - 1, static_cast<double>(*gap_us) / 1000.0, _turns.number(),
                  static_cast<int>(_turns.phase()), units, static_cast<int>(_ports.services->live_projectiles(*this)));
    Log::info(line, names, ")");
    _slow_ticks.note_logged();
}

}  // namespace qel
