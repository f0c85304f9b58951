/*
 * Finds a launch velocity that reaches a target and starts an arrow carrier with it. fire takes
 * the elf's centre and feet, asks solve for a shot, and starts nothing when there is none.
 */
#include "spells/nature/ElfArchery.h"

#include <cmath>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "spells/effects/MatchUnits.h"
#include "spells/nature/ElfCarrier.h"
#include "units/Creature.h"
#include "units/Familiars.h"

namespace qel {

std::optional<ElfArchery::Shot> ElfArchery::solve(Point2 from_feet, double from_x, Point2 target) {
    const double X = (target.x - from_x) * 16.0;
    const double Y = (target.y - from_feet.y) * 16.0 + 256.0;
    double v = V_START;
    // The drop over the flight is 4 * (X / v)^2 / 2, so the launch slope t solves a*t*t + X*t + a
    // - Y = 0. A target straight above or below has a = 0 and gets no shot.
    double a = X * (4.0 * X) / (v * 2.0 * v);
    const double b = X;
    double c = a - Y;
    while (a != 0.0) {
        if (b * b - 4.0 * a * c >= 0.0 || v >= V_MAX) break;
        v += V_STEP;
        a = X * (4.0 * X) / (v * 2.0 * v);
        c = a - Y;
    }
    const double disc = b * b - 4.0 * a * c;
    if (a == 0.0 || disc < 0.0) return std::nullopt;
    const double root = DetMath::sqrt(disc);
    const double t1 = (-b + root) / (2.0 * a);
    const double t2 = (-b - root) / (2.0 * a);
    // For a target 100 px to the right at foot level, 64 and 72 fall short and 80 reaches; t is
    // about -0.43 and the shot is (73, -31).
    const double t = std::fabs(t1) <= std::fabs(t2) ? t1 : t2;
    Shot s;
    s.v = v;
    s.vx = std::trunc(DetMath::sqrt(v * v / (t * t + 1.0)));
    s.vy = t == 0.0 ? 0.0 : std::trunc(DetMath::sqrt(v * v / (1.0 + 1.0 / (t * t))));
    if (X < 0.0) s.vx = -s.vx;
    if ((t > 0.0 && X < 0.0) || (t <= 0.0 && X > 0.0)) s.vy = -s.vy;
    return s;
}

int ElfArchery::fungus_level(const Combat& game, int seat) {
    if (!game._familiars_on()) return 0;
    return game._familiar_level(seat, Familiars::FUNGUS);
}

bool ElfArchery::fire(Combat& game, Creature& elf, Point2 target, int start_age) {
    if (elf.is_being_freed()) return false;
    const double s = elf.creature_size();
    const Point2 centre = Point2::of(elf.position);
    const Point2 feet{centre.x, centre.y + s / 2.0};
    const std::optional<Shot> shot = solve(feet, centre.x, target);
    if (!shot) return false;
    // Starts the carrier outside the elf's body: size 40 gives about 32 px along the shot.
    const double r = 4.0 + s / 2.0 + 8.0;
    Player* w = MatchUnits::wendrel(game, elf.owner_player_index);
    ElfCarrier::start(game, w ? UnitRef(w) : UnitRef{},
                      Point2{centre.x + r * shot->vx / shot->v, centre.y + r * shot->vy / shot->v},
                      Point2{shot->vx, shot->vy}, start_age);
    return true;
}

}  // namespace qel
