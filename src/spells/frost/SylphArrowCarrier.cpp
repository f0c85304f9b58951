/*
 * Turns the launch velocity into a shot vector of length 24, then stops the carrier; (3, 4)
 * becomes (14.4, 19.2).
 */
#include "spells/frost/SylphArrowCarrier.h"

#include "combat/Projectile.h"
#include "core/DetMath.h"

namespace qel {

void SylphArrowCarrier::first_step(Projectile& p) {
    const double len = DetMath::sqrt(p.vel_x * p.vel_x + p.vel_y * p.vel_y);
    _shot = len > 0.001 ? Point2{p.vel_x / len * 24.0, p.vel_y / len * 24.0} : Point2{24.0, 0.0};
    p.vel_x = 0.0;
    p.vel_y = 0.0;
}

}  // namespace qel
