/*
 * Counts a running turn down by the wall time between advance calls, and on running out raises a
 * timeout flag that take_timeout hands out once.
 */
#include "match/TurnClock.h"

#include <algorithm>

namespace qel {

void TurnClock::start() {
    if (_limit <= 0.0) return;
    _left = _limit;
    _running = true;
}

void TurnClock::run_out() {
    _left = 0.0;
    _running = false;
}

void TurnClock::advance(double now, bool counting) {
    const double gap = _last_wall < 0.0 ? 0.0 : std::max(0.0, now - _last_wall);
    // Stored even while the clock is stopped or not counting, so the next counted call isn't
    // charged for the paused time.
    _last_wall = now;
    if (!_running || _limit <= 0.0 || !counting) return;
    _left -= gap;
    if (_left <= 0.0) {
        run_out();
        _timeout_due = true;
    }
}

bool TurnClock::take_timeout() {
    const bool due = _timeout_due;
    _timeout_due = false;
    return due;
}

}  // namespace qel
