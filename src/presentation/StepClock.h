#pragma once
// The 50-per-second steps of an effect, taken from frame time (or the
// fixed-rate callback's time) through an accumulator. Presentation only:
// it never feeds the match.
#include <cmath>

namespace qel {

class StepClock {
public:
    static constexpr double TICK = 0.02;
    // More steps than this in one call are dropped (a stall or a bogus delta
    // must not make an effect loop for long).
    static constexpr int MAX_STEPS = 50;

    // The whole steps due after `delta` more seconds.
    int advance(double delta) {
        if (!std::isfinite(delta) || delta <= 0.0) return 0;
        _acc += delta;
        int steps = 0;
        while (_acc >= TICK && steps < MAX_STEPS) {
            _acc -= TICK;
            ++steps;
        }
        if (steps == MAX_STEPS) _acc = 0.0;
        return steps;
    }
    double pending() const { return _acc; }

private:
    double _acc = 0.0;
};

}  // namespace qel
