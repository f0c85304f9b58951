/*
 * Flies an arrow one step per tick: choose steering or gravity, leave a trail disc, move, then
 * test land and bounds at the new position.
 */
#include "spells/arcane/ArcaneArrowFlight.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "match/ShotEvents.h"
#include "spells/LensSpot.h"
#include "spells/SpellAngles.h"

namespace qel {

void ArcaneArrowFlight::setup(Projectile& p) {
    p.owner_grace_timer = GRACE_STEPS * Projectile::TICK_DELTA;
    // The inversion lens rides on the arrow, drawn where the arrow is drawn.
    auto lens = std::make_unique<LensSpot>();
    lens->set_radius(LENS_RADIUS);
    lens->set_intensity(256.0f);
    lens->set_z_index(LENS_Z);
    p.add(std::move(lens));
}

void ArcaneArrowFlight::_steer(Projectile& p) {
    const double heading = DetMath::atan2(p.vel_y, p.vel_x);
    const Point2 to{p.homing_target_pos.x - p.position.x, p.homing_target_pos.y - p.position.y};
    // The error is wrapped to the shorter way round and scaled to 8192 units a turn. A target a
    // quarter turn away gives 2048, which counts as off course.
    double error = DetMath::wrapf(DetMath::angle(to) - heading, -SpellAngles::TWO_PI / 2.0, SpellAngles::TWO_PI / 2.0) /
                   SpellAngles::TWO_PI * UNITS;
    double speed = DetMath::sqrt(p.vel_x * p.vel_x + p.vel_y * p.vel_y) * 16.0;
    if (std::fabs(error) > OFF_COURSE) {
        if (speed < SLOW_SPEED) speed += ACCEL;
        if (speed > SLOW_SPEED) speed -= ACCEL;
    } else if (speed < FAST_SPEED) {
        speed += ACCEL;
    }
    // Clamped only after the course test, which could never pass 1024 otherwise. 128 units turn
    // the arrow by 5.625 degrees.
    error = std::clamp(error, -TURN_CAP, TURN_CAP);
    const double h = heading + error / UNITS * SpellAngles::TWO_PI;
    p.vel_x = DetMath::cos(h) * speed / 16.0;
    p.vel_y = DetMath::sin(h) * speed / 16.0;
}

void ArcaneArrowFlight::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (age < STEER_AGE_MAX) ++age;
    // At age 250 the count stops, steering ends for good and gravity takes over again.
    if (age > STEER_AGE_MIN && age < STEER_AGE_MAX && !p.homing_target_pos.is_none()) _steer(p);
    else p.vel_y += GRAVITY;
    // A magenta glow disc where the arrow was, fading behind it (drawing only).
    ++trail_discs;
    ShotEvents::add(p, GlowTrailShown{p.position.narrow(), TRAIL_RADIUS, 1.0f, 0.0f, 1.0f, TRAIL_STEP});
    p.position = {p.position.x + p.vel_x, p.position.y + p.vel_y};
    // With an owner, step 12 ends at age 24, step 13 reaches 25 and still falls, and step 14
    // steers at 26.
    if (age < DOUBLE_AGE_BELOW && !p.owner_player.empty()) ++age;
    // Floor keeps negative positions in the right pixel: -0.5 becomes -1, where a plain cast gives
    // 0.
    if (const PixelTerrain* t = p.map_ref.get(); t && p._sample_cross(static_cast<int>(std::floor(p.position.x)),
                                                                      static_cast<int>(std::floor(p.position.y)), t)) {
        p._explode();
        return;
    }
    if (p.position.y > Projectile::BOUNDS_FLOOR_Y || p._is_out_of_bounds_x()) p.remove_silently();
}

}  // namespace qel
