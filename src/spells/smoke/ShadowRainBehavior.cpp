/*
 * Times a fixed number of daggers and aims each backward from its landing point. The first tick
 * settles the aim, which every later dagger uses; the rain itself is held still and removes itself
 * after the last throw.
 */
#include "spells/smoke/ShadowRainBehavior.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "spells/ChildLaunch.h"
#include "units/UnitMatch.h"

namespace qel {

void ShadowRainBehavior::setup(Projectile& p) { p.monitoring = false; }

int ShadowRainBehavior::fall_steps(double y) {
    // Written as a negated test so that a NaN height also gives 0.
    if (!(y > START_Y)) return 0;
    double at = START_Y, v = START_SPEED;
    int n = 0;
    while (at < y && n < MAX_FALL) {
        v += 0.25;
        at += v;
        ++n;
    }
    return n;
}

void ShadowRainBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (!_placed) {
        _placed = true;
        const Point2 a = p.aim_target_pos;
        // An aim of exactly (0, 0) counts as no aim, and the rain then stays where it was
        // launched.
        _aim = a.is_finite() && !(a.x == 0.0 && a.y == 0.0) ? a : p.position;
        p.position = _aim;
    }
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    if (_age % EVERY == 0 && _thrown < DAGGERS) _dagger(p);
    ++_age;
    if (_thrown >= DAGGERS) p.remove_silently();
}

void ShadowRainBehavior::_dagger(Projectile& p) {
    // Counted even without a game, so the rain still ends.
    ++_thrown;
    Combat* game = p.game_ref;
    if (!game) return;
    UnitMatch& m = game->match();
    const double land = _aim.x - SPREAD + 2.0 * SPREAD * m.shared_randf();
    const double side = -SIDE_SPEED + 2.0 * SIDE_SPEED * m.shared_randf();
    const int fall = fall_steps(_aim.y);
    ChildLaunch::Child c;
    c.record = ChildLaunch::record("Spells/Book of Smoke/Spells/dagger");
    // Steps back the sideways drift: landing at 500 with side 2 and a fall of 3 steps starts at
    // 494.
    c.at = {land - side * fall, START_Y};
    c.velocity = {side, START_SPEED};
    c.direction = {0.0, 1.0};
    c.owner = p.owner_player;
    c.map = p.map_ref.get();
    ChildLaunch::launch(game, c, ChildLaunch::Register::ANNOUNCE, &p);
}

}  // namespace qel
