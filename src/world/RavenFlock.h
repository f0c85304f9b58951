#pragma once
// The flight of six ravens that carries the smoke rain: it crosses the sky at
// a fixed height and lets each of three bombs go early enough to fall on its
// mark. Its position and drops are simulation (the same headless); its frames
// and bob are drawing.

#include <cstddef>
#include <vector>

#include "world/EventPoint.h"

namespace qel {

class RavenFlockHost {
public:
    virtual ~RavenFlockHost() = default;
    // A bomb let go at a point with its velocity (px per 50 Hz step); false when
    // the match can no longer take it (over, or its maker is gone).
    virtual void drop_bomb(EventPoint at, EventPoint velocity) = 0;
    // The map events' pending count (the turn opening waits while above 0).
    virtual void pending_add(int delta) = 0;
};

class RavenFlock {
public:
    static constexpr int FRAME = 28;
    static constexpr double FLY_Y = -150.0;
    static constexpr double SPEED = 4.0;
    static constexpr double DROP_VX = 3.0;
    static constexpr double DROP_VY = 0.5;
    static constexpr double GRAVITY = 0.25;
    static constexpr double LEAD_IN = 320.0;
    static constexpr int RAVENS = 6;

    // Steps a bomb released at the flight height needs to fall h pixels.
    static double fall_steps(double h);

    void setup(RavenFlockHost& host, const std::vector<double>& marks, double dir, double land_y, int width);
    // One controller tick.
    void step(RavenFlockHost& host);
    // While the match is held after the drops: visual flight only.
    void hold_tick(double delta);
    // Leaves the match; a flock that still owes bombs frees the opening.
    void remove(RavenFlockHost& host);

    bool holding() const { return _holding; }
    bool finished() const { return _finished; }
    bool gone() const;
    EventPoint raven_position(int i) const { return {lead + offsets[static_cast<size_t>(i)].x, FLY_Y + offsets[static_cast<size_t>(i)].y}; }

    double dir = 1.0;
    std::vector<double> marks;
    std::vector<double> release_x;
    std::vector<EventPoint> offsets;
    std::vector<bool> carrying;
    double lead = 0.0;
    double land_y = 0.0;
    int width = 0;
    double clock = 0.0;

private:
    bool _holding = false;
    bool _finished = false;
    bool _removed = false;
};

}  // namespace qel
