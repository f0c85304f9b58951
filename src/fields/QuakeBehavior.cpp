/*
 * Runs a quake from its shot's own step count: tick moves the view offset each step, calls _pulse
 * on every fifteenth, and ends the shot without a blast. _pulse hurts units in towers and throws
 * those on the ground, drawing from the match's shared random sequence.
 */
#include "fields/QuakeBehavior.h"

#include <cmath>
#include <vector>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "fields/FieldEffects.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

void QuakeBehavior::setup(Projectile& p) { p.monitoring = false; }

void QuakeBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    ++_age;
    // Runs from -3 to 4 and wraps: age 7 gives 4, age 8 gives -3.
    const double j = -3.0 + static_cast<double>(_age % 8);
    shake = Point2{j, -j};
    // Pulses fall on ages 1, 16, 31 and so on up to 241.
    if (_age % PULSE == 1 && p.game_ref) _pulse(p);
    if (_age > LIFE) {
        shake = Point2{};
        p.has_exploded = true;
        p.remove_silently();
    }
}

void QuakeBehavior::_pulse(Projectile& p) {
    Combat& game = *p.game_ref;
    struct Unit {
        Player* player;
        Creature* creature;
    };
    std::vector<Unit> units;
    for (Player* w : game.players())
        if (w) units.push_back({w, nullptr});
    for (Creature* c : game.creatures())
        if (c) units.push_back({nullptr, c});
    for (const Unit& u : units) {
        const UnitRef ref = u.player ? UnitRef(u.player) : UnitRef(u.creature);
        if (!ref.alive()) continue;
        // 1. Straight to the unit, outside the blast pipeline.
        if (u.player && u.player->is_in_tower) {
            u.player->take_damage(TOWER_DAMAGE);
            continue;
        }
        // 2.
        PixelMover* mover = u.player ? u.player->mover.get() : u.creature->mover.get();
        // A unit still in the air from the last pulse is passed over and uses up no draws.
        if (!mover || !mover->on_ground) continue;
        // 3. The direction first, then the puff's offset: both from the shared sequence.
        const bool right = (game.match().shared_u32() & 2u) != 0;
        mover->frozen = false;
        mover->on_ground = false;
        mover->vel_y = -POP_UP;
        mover->vel_x = right ? KICK_RIGHT : KICK_LEFT;
        if (u.player) u.player->is_jumping = true;
        if (u.creature) u.creature->is_jumping = true;
        // 4.
        const double s = 2.0 * mover->radius;
        // Spreads the puff across the unit's width: with radius 10, a draw of 0.75 lands 5 px
        // right of its centre.
        const double draw = game.match().shared_randf();
        const Point2 at = ref.position();
        FieldEffects::puff(game, FieldEffects::Puff::STONE,
                           Point2{std::floor(at.x + draw * s - s / 2.0), std::floor(at.y + mover->radius)});
    }
}

}  // namespace qel
