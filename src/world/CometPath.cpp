/*
 * Steps a falling body from above the sky under constant gravity and notes two points: where it
 * first comes down past the entry height, and where its shape first touches land. The start is
 * worked back from the target, so the sideways drift carries it towards x. The result keeps no
 * impact when the walk leaves the field or runs out of steps.
 */
#include "world/CometPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/DetMath.h"
#include "core/PixelTerrain.h"

namespace qel {

double CometPath::side_of(double x) { return static_cast<int64_t>(x) % 2 == 0 ? -1.0 : 1.0; }

CometPrediction CometPath::predict(const PixelTerrain* terrain, const std::vector<Vec2i>& shape, double x,
                                   double target_y, double h) {
    CometPrediction out;
    out.entry = {x, ENTRY_Y};
    bool entered = false;
    const double side = side_of(x);
    // Falling d px from rest takes about sqrt(8d) steps at 0.25 px per step squared. A target_y of
    // 320 gives sqrt(800 * 8) = 80 steps, so the start lies 80 * h to one side of x.
    const double fall = std::floor(DetMath::sqrt(std::max((target_y + 480.0) * 8.0, 0.0)));
    double px = x - fall * side * h, py = START_Y;
    const double vx = side * h;
    double vy = 0.0;
    const double width = terrain ? terrain->width : 0.0;
    const double height = terrain ? terrain->height : 0.0;
    auto solid_at = [&](double qx, double qy) {
        if (!terrain) return false;
        for (const Vec2i& o : shape) {
            const double sx = qx + o.x, sy = qy + o.y;
            // Rows above the picture must be skipped before truncation, which would turn -0.5 into
            // row 0.
            if (sy >= 0.0 && terrain->is_solid(static_cast<int>(std::trunc(sx)), static_cast<int>(std::trunc(sy))))
                return true;
        }
        return false;
    };
    for (int step = 0; step < MAX_STEPS; ++step) {
        vy += COMET_GRAVITY;
        const double len = DetMath::sqrt(vx * vx + vy * vy);
        // At least one sub-step, so the divisions by n are sound; each sub-step covers at most
        // COMET_STEP px and thin land is not jumped over.
        const int n = std::max(1, static_cast<int>(std::ceil(len / COMET_STEP)));
        for (int i = 1; i <= n; ++i) {
            const double qx = px + vx * i / n, qy = py + vy * i / n;
            if (!entered && qy >= ENTRY_Y) {
                entered = true;
                out.entry = {qx, qy};
            }
            if (qy >= 0.0 && solid_at(qx, qy)) {
                out.impact = EventPoint{qx, qy};
                return out;
            }
        }
        px += vx;
        py += vy;
        if (py > height || px < -OUTSIDE || px > width + OUTSIDE) break;
    }
    return out;
}

}  // namespace qel
