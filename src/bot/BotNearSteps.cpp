#include "bot/BotNearSteps.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// Over a flight of at most a few thousand steps within a few thousand pixels
// of the origin, the shot's x drifts from x0 + k * vx by less than 1e-9 of a
// pixel; a pixel's thousandth covers that and the rounding of the bounds
// worked out here.
constexpr double SLACK = 1e-3;

}  // namespace

void BotNearSteps::always(int first, int last) { _keep(first, last); }

void BotNearSteps::add(double cx, double reach, double x0, double vx, int first, int last) {
    const double gap = cx - x0, wide = reach + SLACK;
    if (!std::isfinite(gap) || !std::isfinite(wide) || !std::isfinite(vx)) {
        _keep(first, last);
        return;
    }
    if (vx == 0.0) {
        if (std::fabs(gap) <= wide) _keep(first, last);
        return;
    }
    double lo = (gap - wide) / vx, hi = (gap + wide) / vx;
    if (lo > hi) std::swap(lo, hi);
    // A step either way more, against the division's rounding.
    lo = std::floor(lo) - 1.0;
    hi = std::ceil(hi) + 1.0;
    if (hi < first || lo > last) return;
    _keep(static_cast<int>(std::max(lo, static_cast<double>(first))),
          static_cast<int>(std::min(hi, static_cast<double>(last))));
}

void BotNearSteps::_keep(int first, int last) {
    if (first > last) return;
    if (_count == MAX_RUNS) {
        _too_many = true;
        return;
    }
    // Kept in order of their first step, overlapping runs merged.
    size_t at = 0;
    while (at < _count && _runs[at].first <= first) ++at;
    for (size_t i = _count; i > at; --i) _runs[i] = _runs[i - 1];
    _runs[at] = {first, last};
    ++_count;
    size_t out = 0;
    for (size_t i = 1; i < _count; ++i) {
        if (_runs[i].first <= _runs[out].last + 1) _runs[out].last = std::max(_runs[out].last, _runs[i].last);
        else _runs[++out] = _runs[i];
    }
    _count = out + 1;
}

}  // namespace qel
