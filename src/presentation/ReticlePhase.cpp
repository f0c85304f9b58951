/*
 * Counts elapsed time into a wrapping phase, from which the static functions derive turn and size
 * without any state.
 */
#include "presentation/ReticlePhase.h"

#include <cmath>
#include <cstdlib>

namespace qel {

void ReticlePhase::step(double delta) {
    if (!std::isfinite(delta) || delta <= 0.0) return;
    _acc += delta;
    int steps = 0;
    while (_acc >= TICK && steps < MAX_STEPS) {
        _acc -= TICK;
        _p = (_p + 1) & 0xFFFF;
        ++steps;
    }
    // Reaching the cap drops the remaining time, so a stall is not caught up over later calls.
    if (steps == MAX_STEPS) _acc = 0.0;
}

// Falls from 16 at p = 0 to 0 at p = 16, then climbs again, repeating every 32 steps.
int ReticlePhase::wobble(int p) { return std::abs((p & 31) - 16); }

// One full turn takes 256 phases; p = 64 gives a quarter turn.
double ReticlePhase::angle(int p) {
    return static_cast<double>((static_cast<int64_t>(p) * 256) % 65536) / 65536.0 * 2.0 * 3.14159265358979323846;
}

// For size 32 the result runs from 0.75 at wobble 16 to 1.0 at wobble 0.
double ReticlePhase::scale(double size, int p) { return size * (4096.0 - 64.0 * wobble(p)) / 32.0 / 4096.0; }

}  // namespace qel
