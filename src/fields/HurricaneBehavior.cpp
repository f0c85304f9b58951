/*
 * Pins the shot to its living caster and lets it strike through Whirlwind sweeps instead of
 * flight. Each tick moves it to the caster, places puffs, sweeps when one is due and explodes it
 * once its age passes the lifetime; a caster no longer alive explodes it at once.
 */
#include "fields/HurricaneBehavior.h"

#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "fields/FieldEffects.h"
#include "fields/Whirlwind.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

void HurricaneBehavior::setup(Projectile& p) {
    p.vel_x = 0.0;
    p.vel_y = 0.0;
}

void HurricaneBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    // 1.
    if (p.has_exploded) return;
    // 2.
    const UnitRef caster = p.owner_player;
    if (!caster.alive()) {
        p._explode();
        return;
    }
    // 3.
    const Player* w = caster.player();
    const double half = w ? w->CHARACTER_SIZE / 2.0 : 16.0;
    const Point2 at = caster.position();
    const Point2 centre{at.x, at.y - half};
    p.position = centre;
    const int64_t age = p.tick_count;
    // 4. Visual, but the draws are the match's.
    if (p.game_ref) _puffs(p, at, age);
    // 5.
    if (Whirlwind::sweep_due(age) && p.game_ref) Whirlwind::sweep(*p.game_ref, p, centre, age, caster, false, true);
    // 6.
    if (age > Whirlwind::LIFETIME_TICKS) p._explode();
}

void HurricaneBehavior::_puffs(Projectile& p, Point2 caster_at, int64_t age) {
    Combat& game = *p.game_ref;
    const double t = 0.1 * static_cast<double>(age);
    // Truncated to sixteenths of a pixel, at most 4 px per step on either axis.
    const Point2 drift{std::trunc(64.0 * DetMath::sin(t)) / 16.0, std::trunc(64.0 * DetMath::cos(t)) / 16.0};
    FieldEffects::puff(game, FieldEffects::Puff::STORM, caster_at, drift);
    // Three shared draws per call, in this order and whether or not a puff is shown; another count
    // or order would shift the later draws of the match.
    const double u1 = game.match().shared_randf();
    const double u2 = game.match().shared_randf();
    const double u3 = game.match().shared_randf();
    const double a = 2.0 * 3.141592653589793 * u1;
    const Point2 off{std::trunc(u2 * 256.0 * DetMath::cos(a)), std::trunc(u3 * 256.0 * DetMath::sin(a))};
    FieldEffects::puff(game, FieldEffects::Puff::STORM, Point2{caster_at.x + off.x, caster_at.y + off.y});
}

}  // namespace qel
