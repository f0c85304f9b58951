/*
 * Drops a dust puff on each flying step and launches fragments after the blast. Dust draws from
 * the behaviour's own generator, while fragment angles use the match's shared draws, so the dust
 * leaves the shared sequence untouched.
 */
#include "spells/stone/DisruptionBehavior.h"

#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "match/ShotEvents.h"
#include "core/DetMath.h"
#include "spells/ChildLaunch.h"
#include "spells/DrawingRandom.h"
#include "spells/SpellAngles.h"
#include "units/UnitMatch.h"

namespace qel {

DisruptionBehavior::DisruptionBehavior() : _dust(DrawingRandom::make()) {}

void DisruptionBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // Drawing only: the draws are the behaviour's own.
    const double r1 = _dust.next_real();
    const double r2 = _dust.next_real();
    // For a draw from 0 up to but not including 1, each offset is a whole number from -8 to 8.
    last_dust = {std::floor(p.position.x + std::floor(-8.0 + 17.0 * r1)),
                 std::floor(p.position.y + std::floor(-8.0 + 17.0 * r2))};
    ShotEvents::puff(p, PuffShown::STONE, last_dust);
}

void DisruptionBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    Combat* game = p.game_ref;
    if (!game) return;
    PixelTerrain* map = p.map_ref.get();
    const UnitRef owner = p.owner_player;
    // Owner, map and position are copied, so the later call does not read the shot.
    game->defer([game, position, map, owner] {
        const SpellPtr fragment = ChildLaunch::record("Spells/Book of Stone/Spells/disruption_fragment");
        for (int i = 0; i < FRAGMENTS; ++i) {
            const double a = game->match().shared_randf() * SpellAngles::TWO_PI;
            // In sixteenths per step: (64 sin a, 32 cos a - 48).
            const double vx = 64.0 * DetMath::sin(a);
            const double vy = 32.0 * DetMath::cos(a) - 48.0;
            ChildLaunch::Child c;
            c.record = fragment;
            // 2 (48 + vy) equals 64 cos a, which completes the circle. At angle 0 a fragment
            // starts 64 px below the blast and rises at 1 px per step; at half a turn it starts 64
            // px above and rises at 5.
            c.at = {position.x + vx, position.y + 2.0 * (48.0 + vy)};
            c.velocity = {vx / 16.0, vy / 16.0};
            c.owner = owner;
            c.map = map;
            ChildLaunch::launch(game, c, ChildLaunch::Register::SELF);
        }
    });
}

}  // namespace qel
