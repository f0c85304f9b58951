/*
 * Watches wall time around the controller's ticks and logs late ones. probe asks slow_gap_us
 * whether the gap since the last tick start passed the limit, and only then gathers counts and
 * shot names for its line. log_hitch keeps its own time of the last callback, apart from the tick
 * gaps.
 */
#include "match/SlowTickProbe.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "match/Game.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

namespace {

int64_t slow_limit_from_env() {
    static const int64_t limit_ms = Env::dev_integer("QEL_SLOW_TICKS", 0);
    // The variable is in milliseconds and the limit in microseconds: 50 becomes 50000. Zero or
    // less turns the probe off.
    return limit_ms > 0 ? limit_ms * 1000 : 0;
}

}  // namespace

std::optional<int64_t> SlowTickProbe::slow_gap_us(int64_t now_us) {
    // A negative limit means not chosen yet. A limit set beforehand, even 0, keeps the environment
    // from being read here.
    if (_limit_us < 0) _limit_us = slow_limit_from_env();
    if (_limit_us == 0) return std::nullopt;
    const int64_t last_us = _last_us;
    // Stored before the comparison, so each gap runs from the previous start whether or not that
    // one was slow. The first start has no gap, and a gap equal to the limit isn't reported.
    _last_us = now_us;
    if (last_us < 0 || now_us - last_us <= _limit_us) return std::nullopt;
    return now_us - last_us;
}

void SlowTickProbe::log_hitch(const Game& g, double now_s) {
    if (_last_callback_s >= 0.0 && now_s - _last_callback_s > HITCH_LOG_MS / 1000.0)
        Log::info("HITCH: ", static_cast<int64_t>((now_s - _last_callback_s) * 1000.0), " ms between frames at tick ",
                  g.state().sim_frame, " (turn ", g.turns().number(), ", phase ", static_cast<int>(g.turns().phase()),
                  ", held ", g.hold().on() ? "true" : "false", ")");
    _last_callback_s = now_s;
}

void SlowTickProbe::busy_wait_tick_cost() {
    static const int64_t cost_ms = Env::dev_integer("QEL_TICK_COST_MS", 0);
    if (cost_ms <= 0) return;
    using clock = std::chrono::steady_clock;
    const clock::time_point until = clock::now() + std::chrono::milliseconds(cost_ms);
    while (clock::now() < until) {
    }
}

void SlowTickProbe::probe(const Game& g) {
    const std::optional<int64_t> gap_us = slow_gap_us(static_cast<int64_t>(g.wall_now() * 1e6));
    if (!gap_us) return;
    int units = 0;
    // Null slots in the lists are not counted.
    for (const Player* p : g.state().players) units += p ? 1 : 0;
    for (const Creature* c : g.state().creatures) units += c ? 1 : 0;
    // The plain trace entries start with the spell's (shortened) name.
    const std::vector<std::string> shots = g.svc().projectile_trace(g, false);
    std::string names = "[";
    for (size_t i = 0; i < shots.size() && i < 6; ++i) {
        if (i) names += ", ";
        // Keeps the text before '@'; without one, find returns npos and substr keeps the whole
        // entry.
        names += shots[i].substr(0, shots[i].find('@'));
    }
    names += "]";
    char line[256];
    std::snprintf(line, sizeof line, "SLOW TICK %" PRId64 ": %.1f ms (turn %d, phase %d, %d units, %d shots ",
                  g.state().sim_frame - 1, static_cast<double>(*gap_us) / 1000.0, g.turns().number(),
                  static_cast<int>(g.turns().phase()), units, static_cast<int>(g.svc().live_projectiles(g)));
    // The names are logged beside the buffer, not through it, so they can't be cut at its 256
    // bytes.
    Log::info(line, names, ")");
    note_logged();
}

}  // namespace qel
