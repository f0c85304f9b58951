/*
 * Moves the breath's start to just outside its minion's body along the aim, after the base
 * stream's first step; a dead owner or zero aim keeps the base's position.
 */
#include "spells/undardark/ZombieBreathBehavior.h"

#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/UnitSurface.h"

namespace qel {

void ZombieBreathBehavior::first_step(Projectile& p) {
    StreamCarrier::first_step(p);
    const double len = DetMath::sqrt(_shot.x * _shot.x + _shot.y * _shot.y);
    if (!p.owner_player.alive() || len == 0.0) return;
    const UnitSurface* s = p.owner_player.surface();
    // A radius of 16 starts the breath 30 px from the body's centre.
    const double r = (s && s->mover() ? s->mover()->radius() : p.owner_player.size() / 2.0) + 14.0;
    const Point2 at = p.owner_player.position();
    p.position = {at.x + _shot.x / len * r, at.y + _shot.y / len * r};
}

}  // namespace qel
