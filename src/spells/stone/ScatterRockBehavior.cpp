/*
 * Queues the launch of the child pebbles through the game's defer when the rock explodes, and does
 * nothing without a game.
 */
#include "spells/stone/ScatterRockBehavior.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellAngles.h"
#include "units/UnitMatch.h"

namespace qel {

void ScatterRockBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    Combat* game = p.game_ref;
    if (!game) return;
    PixelTerrain* map = p.map_ref.get();
    const UnitRef owner = p.owner_player;
    // The lambda copies place, map and owner and never touches p, so it does not rely on the rock
    // outliving its explosion.
    game->defer([game, position, map, owner] {
        const SpellPtr pebble = ChildLaunch::record("Spells/Book of Stone/Spells/pebble");
        for (int i = 0; i < PEBBLES; ++i) {
            // One shared draw per pebble; a = 0 gives velocity (0, 8).
            const double a = game->match().shared_randf() * SpellAngles::TWO_PI;
            ChildLaunch::Child c;
            c.record = pebble;
            c.at = position;
            c.velocity = {DetMath::sin(a) * SPEED, DetMath::cos(a) * SPEED};
            c.owner = owner;
            c.map = map;
            ChildLaunch::launch(game, c, ChildLaunch::Register::SELF);
        }
    });
}

}  // namespace qel
