/*
 * Runs a subclass's effect once, setting has_exploded beforehand so that a repeated tick returns
 * at once.
 */
#include "spells/effects/OneShotSpell.h"

#include "combat/Projectile.h"

namespace qel {

void OneShotSpell::setup(Projectile& p) { p.monitoring = false; }

void OneShotSpell::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    p.has_exploded = true;
    effect(p);
    p.remove_silently();
}

}  // namespace qel
