#include "forms/FlameBend.h"

#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"

namespace qel {

bool FlameBend::bend(Projectile& p, Point2 anchor, double lift) {
    const double h = p.position.x - anchor.x;
    const double v = p.position.y - anchor.y;
    if (!(v < -lift) || !(std::fabs(h) < std::fabs(v))) return false;
    if (!(p.vel_x * h + p.vel_y * v < 0.0)) return false;
    const double r2 = h * h + v * v;
    if (!(r2 > 0.0 && r2 < DEFLECT_REACH_SQ)) return false;
    p.vel_x += 2.0 * h * std::fabs(h) / r2;
    p.vel_y += 2.0 * std::fabs(v) * v / r2;
    p.vel_x += h > 0.0 ? NUDGE : -NUDGE;
    return true;
}

bool FlameBend::melt(Combat& game, Projectile& p) {
    if (!p.spell || p.spell->original_particle_type != FROST_SHARD_TYPE) return false;
    const Point2 at = p.position;
    // The puff drifts on with the shard's velocity (pixels per step, in sixteenths).
    const Point2 drift{p.vel_x * 16.0, p.vel_y * 16.0};
    p.has_exploded = true;
    p.remove_silently();
    game._frost_puff(at, drift);
    return true;
}

int FlameBend::bend_all(Combat& game, Point2 anchor, double lift) {
    int bends = 0;
    // Bending writes velocities and melting only marks shots: the list stays as it is.
    for (const ObjectRef<Projectile>& ref : game.active_projectiles) {
        Projectile* p = ref.get();
        if (!p || p->due_free() || p->has_exploded) continue;
        if (p->spell && p->spell->deflection_immune) continue;
        if (!bend(*p, anchor, lift)) continue;
        ++bends;
        melt(game, *p);
    }
    return bends;
}

}  // namespace qel
