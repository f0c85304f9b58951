#pragma once
// Where a map-event comet will enter the sky and strike: the sky volley's
// launch walked ahead of time, in the same steps and sub-steps the comet
// flies and against the terrain with its picture's shape, so the marker's
// bubble sits where the comet will really come in. Drawing only.

#include <optional>
#include <vector>

#include "core/Vec2.h"
#include "world/EventPoint.h"

namespace qel {

class PixelTerrain;

struct CometPrediction {
    EventPoint entry;
    std::optional<EventPoint> impact;
};

class CometPath {
public:
    static constexpr double COMET_GRAVITY = 0.25;
    static constexpr double COMET_STEP = 4.0;
    static constexpr int MAX_STEPS = 900;
    static constexpr double START_Y = -544.0;
    static constexpr double ENTRY_Y = -46.0;
    static constexpr double OUTSIDE = 640.0;

    // -1 when the strike's integer x is even, else +1: the side the comet comes from.
    static double side_of(double x);
    // h: the horizontal speed in px per step; target_y: half the water floor.
    static CometPrediction predict(const PixelTerrain* terrain, const std::vector<Vec2i>& shape, double x,
                                   double target_y, double h);
};

}  // namespace qel
