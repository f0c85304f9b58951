/*
 * Delays a shot through its hold and turns its blast into a ring of child shots. The ring is
 * deferred, so position and terrain are captured by value and the exploding shot is not needed
 * later.
 */
#include "spells/flame/FlameDragonBreathBehavior.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellAngles.h"

namespace qel {

void FlameDragonBreathBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    _hold.step(p);
}

void FlameDragonBreathBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    Combat* game = p.game_ref;
    if (!game) return;
    PixelTerrain* map = p.map_ref.get();
    game->defer([game, position, map] {
        const SpellPtr drop = ChildLaunch::record("Spells/Book of Flame/Spells/napalm_drop");
        for (int i = 0; i < DROPS; ++i) {
            const double a = SpellAngles::TWO_PI * i / DROPS;
            ChildLaunch::Child c;
            c.record = drop;
            c.at = position;
            // Steps of 24 degrees trace an ellipse shifted upward: the first drop gets (0, -2),
            // and vertical speeds run from -6 to -2, so every drop starts by rising.
            c.velocity = {DetMath::sin(a) * 4.0, DetMath::cos(a) * 2.0 - 4.0};
            c.map = map;
            ChildLaunch::launch(game, c, ChildLaunch::Register::SELF_AND_MINES);
        }
    });
}

}  // namespace qel
