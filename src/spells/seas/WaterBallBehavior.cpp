/*
 * Turns a ball's motion into launched drops on two paths that both need the record stored by
 * setup(). The tick and the arena exit share one water test, which on contact throws its drops at
 * once and removes the ball silently; a blast queues its drops with defer() instead. Both paths
 * take angle and scatter from the match's shared draws, so the order and number of those draws
 * decide where the drops go.
 */
#include "spells/seas/WaterBallBehavior.h"

#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/Water.h"
#include "platform/scene/ObjectRef.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellAngles.h"
#include "units/UnitMatch.h"

namespace qel {
namespace {

// (d mod 128) / 32 px per step from one shared 32-bit draw.
double scatter(Combat& game) { return static_cast<double>(game.match().shared_u32() % 128u) * 0.5 / 16.0; }

// A ball falling nearly straight counts as drifting right: vel_x -0.0005 becomes 0.0625, which
// also makes the sign s of its drops 1.
double horizontal(const Projectile& p) { return std::fabs(p.vel_x) < 0.001 ? WaterBallBehavior::SLOW_X : p.vel_x; }

}  // namespace

void WaterBallBehavior::setup(Projectile& p) {
    if (p.spell) _drop = p.spell->secondary_spell;
}

void WaterBallBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    _splash_test(p);
}

bool WaterBallBehavior::on_left_arena(Projectile& p) { return _splash_test(p); }

bool WaterBallBehavior::_splash_test(Projectile& p) {
    if (p.has_exploded || !_drop || !p.game_ref) return false;
    Water* water = p.game_ref->match().water();
    if (!water) return false;
    const double surface = water->water_y_position + SPLASH_DEPTH;
    if (p.position.y < surface) return false;
    // Puts an overshooting ball back on the line so the drops start there: with the water at 900,
    // a ball at 940 splashes from 932.
    p.position.y = surface;
    _splash(p);
    p.remove_silently();
    return true;
}

void WaterBallBehavior::_splash(Projectile& p) {
    Combat& game = *p.game_ref;
    const double vx = horizontal(p);
    const double s = vx < 0.0 ? -1.0 : 1.0;
    const double vy = std::fabs(p.vel_y);
    for (int i = 0; i < SPLASH_DROPS; ++i) {
        ChildLaunch::Child c;
        c.record = _drop;
        c.at = p.position;
        c.direction = {0.0, -1.0};
        c.owner = p.owner_player;
        c.map = p.map_ref.get();
        c.caster_kill_count = p.caster_kill_count;
        // The child is made before the angle is drawn, as the rule orders it.
        const double a = game.match().shared_randf() * SpellAngles::TWO_PI;
        const double sx = scatter(game);
        const double sy = scatter(game);
        // Scatter only adds to the ball's speed: vx -3 with sx 2 and sin a 0.5 gives -4. The y
        // part is never positive, so no drop starts downward.
        c.velocity = {vx + std::fabs(sx * DetMath::sin(a)) * s, -vy - std::fabs(sy * DetMath::cos(a))};
        Projectile* drop = ChildLaunch::launch(&game, c, ChildLaunch::Register::ANNOUNCE, nullptr);
        if (!drop) continue;
        drop->set_tag("skimmed", true);
        p.child_projectile_spawned.emit(drop);
    }
}

void WaterBallBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    if (!_drop || !p.game_ref) return;
    const double vx = horizontal(p);
    const double s = vx < 0.0 ? -1.0 : 1.0;
    const double vy = p.vel_y;
    const SpellPtr drop = _drop;
    const ObjectRef<Projectile> ball(&p);
    Combat* game = p.game_ref;
    // The motion is copied because this call runs later. The ball is looked up again through its
    // reference, and no drops appear if it is gone or has no parent by then.
    game->defer([ball, position, vx, s, vy, drop, game] {
        Projectile* b = ball.get();
        if (!b || !b->parent()) return;
        for (int i = 0; i < IMPACT_DROPS; ++i) {
            const double a =
                static_cast<double>(game->match().shared_u32() % 8192u) * 1.5 / 8192.0 * SpellAngles::TWO_PI;
            const double sx = scatter(*game);
            const double sy = scatter(*game);
            ChildLaunch::Child c;
            c.record = drop;
            c.at = position;
            c.direction = {0.0, 1.0};
            c.owner = b->owner_player;
            c.map = b->map_ref.get();
            c.caster_kill_count = b->caster_kill_count;
            c.velocity = {vx + std::fabs(sx * DetMath::sin(a)) * s, vy + sy * DetMath::cos(a) - UPWARD};
            ChildLaunch::launch(game, c, ChildLaunch::Register::ANNOUNCE, b);
        }
    });
}

}  // namespace qel
