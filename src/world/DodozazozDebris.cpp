/*
 * Scatters pieces along a strip wider than the arena and works out each one's place from the clock
 * alone. The stored pieces stay unchanged after setup, so a pose can be asked for at will.
 */
#include "world/DodozazozDebris.h"

#include <cmath>

#include "core/DetMath.h"
#include "platform/det/Pcg32.h"

namespace qel {

namespace {
constexpr double TWO_PI = 6.283185307179586;
}

void DodozazozDebris::setup(double water, int arena_width, uint64_t seed) {
    water_y = water;
    width = arena_width;
    clock = 0.0;
    pieces.clear();
    Pcg32 gen(seed);
    double x = -MARGIN;
    while (x < width + MARGIN) {
        // Gaps run from 42 to 154 px. The step comes before the skip below, so a skipped slot
        // leaves a wider gap.
        x += SPACING * gen.range_real(0.6, 2.2);
        if (gen.next_real() < 0.25) continue;
        DebrisPiece p;
        p.x = x;
        p.kind = static_cast<int>(gen.next_u32() % KINDS);
        p.phase = gen.next_real() * TWO_PI;
        p.speed = gen.range_real(-3.0, 3.0);
        p.rock = gen.range_real(0.04, 0.12);
        p.flip = gen.next_real() < 0.5;
        p.depth = gen.range_real(22.0, 29.0);
        pieces.push_back(p);
    }
}

DebrisPose DodozazozDebris::pose(const DebrisPiece& p) const {
    const double span = width + 2.0 * MARGIN;
    double moved = std::fmod(p.x + p.speed * clock + MARGIN, span);
    // fmod keeps the sign of its input. With a span of 2400, a piece that drifted to -20 reappears
    // at 2380, the far end of the strip.
    if (moved < 0.0) moved += span;
    DebrisPose out;
    out.at = {std::round(moved - MARGIN), std::round(water_y - p.depth + DetMath::sin(1.6 * clock + p.phase) * 2.0)};
    out.angle = DetMath::sin(1.1 * clock + 1.7 * p.phase) * p.rock;
    out.flip = p.flip;
    out.kind = p.kind;
    return out;
}

}  // namespace qel
