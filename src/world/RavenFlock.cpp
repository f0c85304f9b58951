/*
 * Flies a raven formation over the arena and releases one bomb per mark. setup turns marks into
 * release points and raises the host's pending count; step moves the flock, drops bombs and lowers
 * the count after the last one. hold_tick then flies the finished flock out without the host, and
 * remove settles a count still owed.
 */
#include "world/RavenFlock.h"

#include <algorithm>

#include "core/DetMath.h"

namespace qel {

// Positive root of 0.5t + 0.125t² = h: a fall of 12 gives (2.5 - 0.5) / 0.25 = 8 steps.
double RavenFlock::fall_steps(double h) { return (-0.5 + DetMath::sqrt(0.25 + 0.5 * h)) / GRAVITY; }

void RavenFlock::setup(RavenFlockHost& host, const std::vector<double>& target_marks, double direction, double land,
                       int arena_width) {
    dir = direction < 0.0 ? -1.0 : 1.0;
    marks = target_marks;
    land_y = land;
    width = arena_width;
    const double t = fall_steps(std::max(0.0, land_y + 150.0));
    offsets.clear();
    for (int i = 0; i < RAVENS; ++i) {
        const int row = (i + 1) / 2;
        const int side = i % 2 == 1 ? -1 : 1;
        // Odd ravens sit above the leader and even ones below, each row 30 px further back, so the
        // last entry trails the flock.
        offsets.push_back({-dir * 30.0 * row, static_cast<double>(side * 13 * row - 4 * row + (7 * i) % 5)});
    }
    release_x.clear();
    carrying.clear();
    for (double m : marks) {
        // The bomb drifts 3 px a step while falling: with t = 8, a mark at 500 flying right is
        // released at 476.
        release_x.push_back(m - dir * 3.0 * t);
        carrying.push_back(true);
    }
    double first = 0.0;
    if (!release_x.empty())
        first = dir > 0.0 ? *std::min_element(release_x.begin(), release_x.end())
                          : *std::max_element(release_x.begin(), release_x.end());
    lead = first - dir * LEAD_IN;
    _holding = !marks.empty();
    _finished = marks.empty();
    if (_holding) host.pending_add(1);
}

void RavenFlock::step(RavenFlockHost& host) {
    if (_removed) return;
    lead += SPEED * dir;
    clock += 1.0;
    for (size_t i = 0; i < carrying.size() && i < offsets.size(); ++i) {
        if (!carrying[i]) continue;
        const double x = lead + offsets[i].x;
        const bool reached = dir > 0.0 ? x >= release_x[i] : x <= release_x[i];
        if (!reached) continue;
        carrying[i] = false;
        const EventPoint p = raven_position(static_cast<int>(i));
        host.drop_bomb({p.x, p.y + 10.0}, {DROP_VX * dir, DROP_VY});
    }
    if (_holding && std::none_of(carrying.begin(), carrying.end(), [](bool c) { return c; })) {
        _holding = false;
        _finished = true;
        // Clearing _holding first means remove cannot lower the count again.
        host.pending_add(-1);
    }
    if (_finished && gone()) remove(host);
}

void RavenFlock::hold_tick(double delta) {
    if (_removed || !_finished) return;
    lead += SPEED * dir * 60.0 * delta;
    // A finished flock owes no pending count, so no host is needed here.
    if (gone()) _removed = true;
}

bool RavenFlock::gone() const {
    if (_removed) return true;
    if (offsets.empty()) return true;
    const double last = lead + offsets.back().x;
    return dir > 0.0 ? last > width + 300.0 : last < -300.0;
}

void RavenFlock::remove(RavenFlockHost& host) {
    if (_removed) return;
    _removed = true;
    if (_holding) {
        _holding = false;
        host.pending_add(-1);
    }
}

}  // namespace qel
