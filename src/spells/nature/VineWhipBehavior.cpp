/*
 * Counts its own ticks and turns the launch velocity into a ruler: the first tick stores it in
 * _shot and stops the shot, and later ticks place blasts at multiples of it from the anchor. The
 * anchor is read anew on each tick, and falls back to the shot's own position once the caster is
 * gone.
 */
#include "spells/nature/VineWhipBehavior.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"

namespace qel {

void VineWhipBehavior::setup(Projectile& p) {
    _crack_record = p.spell ? p.spell->secondary_spell : nullptr;
    p.monitoring = false;
}

void VineWhipBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (_counter == 0) {
        _shot = {p.vel_x, p.vel_y};
        p.vel_x = 0.0;
        p.vel_y = 0.0;
    }
    ++_counter;
    const Point2 anchor = p.owner_player.alive() ? p.owner_player.position() : p.position;
    // Counter 3 gives k = 1 and counter 15 gives k = 5; the second test guards the count if TIP is
    // ever raised to 18 or more.
    if (_counter % CRACK_EVERY == 0 && _counter / CRACK_EVERY <= CRACKS) {
        const double k = _counter / CRACK_EVERY;
        _crack(p, {anchor.x + _shot.x * k, anchor.y + _shot.y * k});
    }
    if (_counter >= TIP) {
        p.position = {anchor.x + _shot.x * TIP / 3.0, anchor.y + _shot.y * TIP / 3.0};
        p._explode();
    }
}

void VineWhipBehavior::_crack(Projectile& p, Point2 at) {
    Combat* game = p.game_ref;
    if (!game || !_crack_record) return;
    game->_apply_explosion(at, _crack_record->explosion_radius, _crack_record.get(), UnitRef{}, Point2{}, true);
    if (_crack_record->explosion_sprite_sheet) game->_spawn_explosion_at(at, *_crack_record, true);
}

}  // namespace qel
