#pragma once
// Developer probes of the controller's tick: the slow tick log measures the
// wall time between two tick starts against a limit (QEL_SLOW_TICKS in
// developer builds, read once per process unless set), logs the slow ones and
// counts them; the hitch log names a gap of over HITCH_LOG_MS between two
// controller callbacks; the artificial tick cost busy-waits each callback.
// Wall time only; none of it reaches a rule.

#include <cstdint>
#include <optional>

namespace qel {

class Game;

class SlowTickProbe {
public:
    static constexpr int HITCH_LOG_MS = 300;

    // A tick of the match starts: one "SLOW TICK" line when it came late.
    void probe(const Game& game);
    // A controller callback starts at `now_s` (wall seconds): one "HITCH"
    // line when it came over HITCH_LOG_MS after the one before.
    void log_hitch(const Game& game, double now_s);
    // QEL_TICK_COST_MS: each callback busy-waits that long (developer builds).
    static void busy_wait_tick_cost();
    // The limit in µs (0: off).
    void set_limit_us(int64_t limit_us) { _limit_us = limit_us; }
    // A tick starts at the wall time (µs): the gap since the previous start
    // when it passed the limit, none otherwise (or while the probe is off).
    std::optional<int64_t> slow_gap_us(int64_t now_us);
    void note_logged() { ++_logged; }
    // Slow ticks reported so far.
    int logged() const { return _logged; }

private:
    int64_t _limit_us = -1;
    int64_t _last_us = -1;
    int _logged = 0;
    double _last_callback_s = -1.0;
};

}  // namespace qel
