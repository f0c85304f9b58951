#pragma once
// The steps of a shot's flight at which a round body may lie within reach of
// it along x. Without homing a shot moves the same distance along x at every
// step, so a body is within reach along x over one run of steps, found once
// per flight; outside every body's run the flight needs no test of them.
// Each run is widened far beyond the rounding of the shot's x over a flight.

#include <array>
#include <cstddef>

namespace qel {

class BotNearSteps {
public:
    // Every step of [first, last] may be near.
    void always(int first, int last);
    // A body at x `cx` within `reach` along x of a shot at x0 + k * vx at
    // step k, counted only for steps in [first, last].
    void add(double cx, double reach, double x0, double vx, int first, int last);
    // Whether step may be near, asked for steps in increasing order.
    bool may_be_near(int step) {
        while (_next < _count && step > _runs[_next].last) ++_next;
        return _too_many || (_next < _count && step >= _runs[_next].first);
    }

private:
    struct Run {
        int first, last;
    };
    void _keep(int first, int last);
    static constexpr size_t MAX_RUNS = 12;

    std::array<Run, MAX_RUNS> _runs{};
    size_t _count = 0, _next = 0;
    // More bodies than runs kept: every step is asked.
    bool _too_many = false;
};

}  // namespace qel
