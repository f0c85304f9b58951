/*
 * Turns the star's picture each step, wrapping within one full turn, and removes it silently on
 * step 71.
 */
#include "spells/smoke/ShurikenSpin.h"

#include <cmath>

#include "combat/Projectile.h"
#include "spells/SpellAngles.h"

namespace qel {

void ShurikenSpin::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (++steps > LIFE) {
        p.remove_silently();
        return;
    }
    spin = std::fmod(spin + SPIN, SpellAngles::TWO_PI);
    sprite_spin = spin;
}

}  // namespace qel
