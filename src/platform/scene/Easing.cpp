/*
 * Shapes a progress value for tweens. apply settles both ends itself, then builds the four eases
 * from the one ease-in curve that _in gives per shape, mirroring it in time and value for the
 * ease-out half. Only t strictly between 0 and 1 gets past its first two lines.
 */
#include "platform/scene/Easing.h"

#include <cmath>

namespace qel {

namespace {
constexpr double PI = 3.14159265358979323846;

// Four parabolas that meet at height 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the
// second falls to 0.75 before rising again.
double bounce_out(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
}  // namespace

double Easing::_in(Trans trans, double t) {
    switch (trans) {
        case Trans::LINEAR: return t;
        case Trans::SINE: return 1.0 - std::cos(t * PI / 2.0);
        case Trans::QUAD: return t * t;
        case Trans::CUBIC: return t * t * t;
        case Trans::QUART: return t * t * t * t;
        case Trans::QUINT: return t * t * t * t * t;
        case Trans::EXPO: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
        case Trans::CIRC: return 1.0 - std::sqrt(1.0 - t * t);
        case Trans::BACK: {
            const double s = 1.70158;
            return t * t * ((s + 1.0) * t - s);
        }
        case Trans::ELASTIC: {
            if (t <= 0.0 || t >= 1.0) return t;
            return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.075) * (2.0 * PI) / 0.3);
        }
        case Trans::BOUNCE: return 1.0 - bounce_out(1.0 - t);
    }
    return t;
}

double Easing::apply(Trans trans, Ease ease, double t) {
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0.0)) return 0.0;
    if (t >= 1.0) return 1.0;
    switch (ease) {
        case Ease::IN: return _in(trans, t);
        case Ease::OUT: return 1.0 - _in(trans, 1.0 - t);
        case Ease::IN_OUT:
            // QUAD at t = 0.75 takes the second half: _in(0.5) = 0.25, so the result is 1 - 0.125
            // = 0.875.
            return t < 0.5 ? _in(trans, 2.0 * t) / 2.0 : 1.0 - _in(trans, 2.0 - 2.0 * t) / 2.0;
        case Ease::OUT_IN:
            return t < 0.5 ? (1.0 - _in(trans, 1.0 - 2.0 * t)) / 2.0 : 0.5 + _in(trans, 2.0 * t - 1.0) / 2.0;
    }
    return t;
}

}  // namespace qel
