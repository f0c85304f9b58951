#include "bot/BotHeading.h"

#include <algorithm>
#include <cmath>

#include "bot/BotFloor.h"
#include "core/DetMath.h"
#include "core/Spell.h"

namespace qel {

namespace {

constexpr int N = Silhouette::TURN_STEPS;
static_assert((N & (N - 1)) == 0, "steps are taken modulo N with a mask");

// Far beyond the rounding of the arctangent, the quarter turn added for a
// picture drawn pointing up and the division into steps (all below 1e-14 of
// a turn), and of the edges' own vectors and the cross products below.
constexpr double MARGIN = 1e-10;

// Beyond this a velocity's cross products could overflow.
constexpr double LARGEST = 1e150;

}  // namespace

BotHeading::BotHeading(const Spell* spell) : _spell(spell), _turns(spell && spell->rotate_to_velocity) {
    if (_turns) {
        _edge = &_edges(spell->sprite_points_up);
        _turn = spell->sprite_points_up ? DetMath::PIO2 : 0.0;
    }
}

const BotHeading::Edges& BotHeading::_edges(bool points_up) {
    // Step k holds the angles whose quotient by a step rounds to k: its upper
    // edge is where the quotient is k + 1/2, less the quarter turn when the
    // picture points up.
    auto build = [](bool up) {
        Edges e{};
        const double width = DetMath::TAU / N;
        for (int k = 0; k < N; ++k) {
            const double a = (k + 0.5) * width - (up ? DetMath::PIO2 : 0.0);
            DetMath::sincos(a, e[2 * k + 1], e[2 * k]);
        }
        return e;
    };
    static const Edges flat = build(false), up = build(true);
    return points_up ? up : flat;
}

int BotHeading::step(double vx, double vy, int last) const {
    if (!_turns) return 0;
    if (!Silhouette::heading_follows(_spell, vx, vy)) return last;
    const double ax = std::fabs(vx), ay = std::fabs(vy);
    const double most = std::max(ax, ay);
    if (!(most > 0.0 && most < LARGEST)) return Silhouette::heading_step(_spell, vx, vy, last);
    // A guess of the step (the rational arctangent below is off by at most
    // 0.0015 radian, a sixteenth of a step), then proven by the edges. The
    // octant is chosen by selects, not branches: a flight's turns are not
    // foretold.
    const double r = std::min(ax, ay) / most;
    double a = r * (DetMath::PI_D / 4.0 + (1.0 - r) * (0.2447 + 0.0663 * r));
    a = ay > ax ? DetMath::PIO2 - a : a;
    a = vx < 0.0 ? DetMath::PI_D - a : a;
    a = vy < 0.0 ? -a : a;
    int k = BotFloor::px((a + _turn) * (N / DetMath::TAU) + 0.5) & (N - 1);
    const Edges& e = *_edge;
    // The cross product with an edge is |v| times the sine of the angle from
    // the edge to v: clearly positive past it, clearly negative short of it.
    const double margin = MARGIN * (ax + ay);
    auto past = [&](int edge) {
        const size_t i = 2 * static_cast<size_t>(edge);
        return e[i] * vy - e[i + 1] * vx;
    };
    double above = past((k - 1) & (N - 1)), below = past(k);
    for (int walk = 0; walk <= WALK; ++walk) {
        if (above > margin && below < -margin) return k;
        if (below > margin) {
            k = (k + 1) & (N - 1);
            above = below;
            below = past(k);
        } else if (above < -margin) {
            k = (k - 1) & (N - 1);
            below = above;
            above = past((k - 1) & (N - 1));
        } else {
            break;
        }
    }
    return Silhouette::heading_step(_spell, vx, vy, last);
}

}  // namespace qel
