/*
 * Picks a shot's next picture angle: a spinning behaviour wins over the velocity, and a shot with
 * neither keeps its last angle.
 */
#include "replay/ShotHeading.h"

#include "combat/Projectile.h"
#include "combat/ProjectileBehavior.h"
#include "core/DetMath.h"

namespace qel {

namespace {

constexpr double HALF_PI = 1.5707963267948966;

}  // namespace

float ShotHeading::turned(float current, double vx, double vy, bool points_up) {
    const bool moves = points_up ? (vx != 0.0 && vy != 0.0) : (vx != 0.0 || vy != 0.0);
    if (!moves) return current;
    // A velocity of (3, -3) gives -pi/4, and a picture that points up adds pi/2, so it is drawn at
    // pi/4.
    return static_cast<float>(DetMath::atan2(vy, vx) + (points_up ? HALF_PI : 0.0));
}

float ShotHeading::next(float current, const Projectile& shot) {
    const ProjectileBehavior* b = shot.behavior_node.get();
    if (b && b->spins_sprite) return static_cast<float>(b->sprite_spin);
    const Spell* s = shot.spell.get();
    if (s && s->rotate_to_velocity) return turned(current, shot.vel_x, shot.vel_y, s->sprite_points_up);
    return current;
}

}  // namespace qel
