#include "spells/CloudSpot.h"

#include <algorithm>
#include <cmath>

namespace qel {

CloudSpot::CloudSpot(Style s) : Node2D("CloudSpot"), style(s) {
    // Banks hang over everything the arena holds.
    set_z_index(15);
    set_z_as_relative(false);
}

int CloudSpot::sway_of(int counter, Style style) {
    const bool giant = style == Style::GIANT;
    const double q = giant ? 0.02 : 0.01;
    const double amplitude = giant ? 64 : 96;
    return static_cast<int>(std::sin(counter * 6.28 * q) * amplitude);
}

int CloudSpot::advance(double delta) {
    if (!std::isfinite(delta) || !(delta > 0.0)) return 0;
    // A stall owes one round at the most.
    _accumulator = std::min(_accumulator + delta, STEP * CYCLE);
    const int steps = static_cast<int>(_accumulator / STEP);
    _accumulator -= steps * STEP;
    counter = (counter + steps - 1) % CYCLE + 1;
    return steps;
}

}  // namespace qel
