/*
 * Finds a place to stand by dropping a probe at columns ever further from the wanted one and
 * taking the first usable landing.
 */
#include "practice/StandingSpot.h"

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SpawnRules.h"

namespace qel {

std::vector<int> StandingSpot::columns(int x0, int w) {
    std::vector<int> out;
    // Too narrow for any column between the edges; find then returns nothing.
    if (w <= 2 * EDGE) return out;
    const int xs = std::clamp(x0, EDGE, w - EDGE);
    auto add = [&](int x) {
        if (x >= EDGE && x <= w - EDGE) out.push_back(x);
    };
    add(xs);
    // Nearest first, left before right; add drops columns past the edges.
    for (int d = STEP; d < w; d += STEP) {
        add(xs - d);
        add(xs + d);
    }
    return out;
}

std::optional<Vec2> StandingSpot::find(const PixelTerrain* terrain, double x0, double r) {
    if (!terrain) return DetMath::make(x0, 0.0);
    PixelMover probe;
    probe.terrain = ObjectRef<PixelTerrain>(const_cast<PixelTerrain*>(terrain));
    probe.radius = PROBE_RADIUS;
    probe.player_collision_radius = PROBE_RADIUS;
    // Bounded first, because converting a double outside int's range is undefined.
    const double clamped = std::isfinite(x0) ? std::clamp(x0, -1e9, 1e9) : 0.0;
    for (int x : columns(static_cast<int>(clamped), terrain->width)) {
        const int y = SpawnRules::landing(probe, x, terrain->height);
        if (y < 0 || y == CEILING_ROW) continue;
        // Raised by r from the landing row to the centre: row 300 with r 12 gives 288.
        return DetMath::make(x, y - r);
    }
    return std::nullopt;
}

}  // namespace qel
