/*
 * Counts its own steps to force a blast, and on a blast queues the flakes for later. Without a
 * secondary spell it throws nothing.
 */
#include "spells/frost/SnowballBehavior.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellAngles.h"
#include "units/UnitMatch.h"

namespace qel {

void SnowballBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (++_steps == LIFETIME) p._explode();
}

void SnowballBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    Combat* game = p.game_ref;
    if (!game || !p.spell || !p.spell->secondary_spell) return;
    const SpellPtr flake = p.spell->secondary_spell;
    const Point2 velocity{p.vel_x, p.vel_y};
    PixelTerrain* map = p.map_ref.get();
    // Place, velocity and record are copied out so the closure does not touch the shot, which may
    // be gone by then.
    game->defer([game, position, velocity, flake, map] {
        for (int i = 0; i < FLAKES; ++i) {
            const double a = game->match().shared_randf() * SpellAngles::TWO_PI;
            // Speeds run from 0 to 7.9375 in sixteenths. Drawing speed before angle would change
            // the results of the shared sequence.
            const double s = static_cast<double>(game->match().shared_u32() % 128u) / 16.0;
            ChildLaunch::Child c;
            c.record = flake;
            c.at = position;
            c.velocity = {velocity.x + DetMath::sin(a) * s, velocity.y + DetMath::cos(a) * s};
            c.map = map;
            ChildLaunch::launch(game, c, ChildLaunch::Register::SELF_AND_MINES);
        }
    });
}

}  // namespace qel
