/*
 * Turns a shot into a delayed blow. The first tick fixes the strike point from the launch velocity
 * and then zeroes that velocity, so aiming can happen only once; the tick that reaches the strike
 * age deals the blow and removes the shot. If the striker is gone before then, the shot ends
 * without a blow. Distances are measured from the stored point, but front or back is judged from
 * where the striker stands when the blow falls.
 */
#include "spells/MeleeStrike.h"

#include <cmath>
#include <memory>
#include <vector>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {
namespace {

double sign_of(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0); }

bool faces_right(const UnitRef& u) {
    if (const Player* p = u.player()) return p->facing_right;
    if (const Creature* c = u.creature()) return c->facing_right;
    return false;
}

PixelMover* mover_of(const UnitRef& u) {
    if (Player* p = u.player()) return p->mover.get();
    if (Creature* c = u.creature()) return c->mover.get();
    return nullptr;
}

}  // namespace

// age, damage, knockback, reach, dig, extra, sides, behind damage, behind knockback, tags, light, attack
const MeleeStrike::Numbers MeleeStrike::RAKE{13,    50,  64.0,  96.0,  64.0, 14, Sides::HARMS_OTHER_SIDES,
                                             false, 0.0, false, false, true};
const MeleeStrike::Numbers MeleeStrike::SMASH{13,    30,  256.0, 64.0,  42.0, 14, Sides::EVERY_UNIT,
                                              false, 0.0, false, false, false};
const MeleeStrike::Numbers MeleeStrike::WALLOP = MeleeStrike::SMASH;
const MeleeStrike::Numbers MeleeStrike::SUNDER{13,    75,  256.0, 64.0, 42.0, 14, Sides::SPARES_OWN_SIDE,
                                               false, 0.0, false, true, false};
const MeleeStrike::Numbers MeleeStrike::BACKSTAB{8,    30,    160.0, 32.0,  0.0,  6, Sides::EVERY_UNIT,
                                                 true, 320.0, true,  false, false};
const MeleeStrike::Numbers MeleeStrike::STAB{8,    30,  64.0,  32.0,  0.0,  6, Sides::EVERY_UNIT,
                                             true, 0.0, false, false, false};
const MeleeStrike::Numbers MeleeStrike::BITE{8,     30,  64.0,  32.0,  0.0,  6, Sides::EVERY_UNIT,
                                             false, 0.0, false, false, false};

void MeleeStrike::setup(Projectile& p) {
    p.monitoring = false;
    if (_n.attack_anim)
        if (Creature* c = p.owner_player.alive() ? p.owner_player.creature() : nullptr) c->_play_attack_anim();
}

// A unit facing right has its back toward smaller x: at x 100, a striker at 90 is behind it and
// one at 110 is in front. Equal x counts as in front for either facing.
bool MeleeStrike::from_behind(const UnitRef& unit, double striker_x) {
    const double x = unit.position().x;
    return faces_right(unit) ? striker_x < x : striker_x > x;
}

void MeleeStrike::_aim(Projectile& p, const UnitRef& striker) {
    double dx = p.vel_x, dy = p.vel_y;
    // A zero velocity would make the length below 0 and the division meaningless, so it aims
    // right.
    if (dx == 0.0 && dy == 0.0) dx = 1.0;
    // Velocity (1, -3) from a striker facing left becomes (-1, -1), about (-0.71, -0.71) after the
    // division. An exact diagonal is not steep and keeps its own direction.
    if (std::fabs(dx) < std::fabs(dy)) {
        dx = faces_right(striker) ? 1.0 : -1.0;
        dy = sign_of(dy);
    }
    const double len = DetMath::sqrt(dx * dx + dy * dy);
    dx /= len;
    dy /= len;
    // The swing uses the launch velocity rather than the corrected aim, so it must come before the
    // velocity is zeroed.
    if (!_n.attack_anim)
        if (Creature* c = striker.creature()) c->swing(DetMath::make(p.vel_x * 16.0, p.vel_y * 16.0));
    const int half = static_cast<int>(striker.size()) / 2;
    const Point2 c = striker.position();
    // A striker of size 32 with an extra of 14 gets its point 16 + 14 = 30 px from its position.
    _point = {c.x + dx * (half + _n.extra), c.y + dy * (half + _n.extra)};
    p.position = _point;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
}

void MeleeStrike::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    const UnitRef striker = p.owner_player;
    if (!striker.alive()) {
        p.remove_silently();
        return;
    }
    if (!_aimed) {
        _aimed = true;
        _aim(p, striker);
    }
    ++_counter;
    // The aiming tick counts as the first, so an age of 13 strikes on the thirteenth tick.
    if (_counter < _n.age) return;
    if (p.game_ref) _blow(p, *p.game_ref, striker);
    p.remove_silently();
}

void MeleeStrike::_blow(Projectile& p, Combat& game, const UnitRef& striker) {
    std::vector<UnitRef> units;
    for (Player* w : game.players()) units.emplace_back(w);
    for (Creature* c : game.creatures()) units.emplace_back(c);
    const int own_side = striker.seat();
    const double striker_x = striker.position().x;
    for (const UnitRef& u : units) {
        if (!u.alive() || u == striker) continue;
        const int half = static_cast<int>(u.size()) / 2;
        // Half the unit's size widens the reach: with a reach of 64 and a size of 32, a unit 79 px
        // away is hit and one at 80 is not.
        if (DetMath::dist(u.position(), _point) >= _n.reach + half) continue;
        const bool own = u.seat() == own_side;
        if (_n.sides == Sides::SPARES_OWN_SIDE && own) continue;
        const bool behind = (_n.behind_damage || _n.tags_backstab) && from_behind(u, striker_x);
        // BACKSTAB from behind deals 60 instead of 30 and knocks with 320 instead of 160; STAB
        // also deals 60 but keeps its knockback of 64.
        const int damage = behind && _n.behind_damage ? 2 * _n.damage : _n.damage;
        const double knock = behind && _n.behind_knockback > 0.0 ? _n.behind_knockback : _n.knockback;
        if (!(_n.sides == Sides::HARMS_OTHER_SIDES && own)) {
            // A fresh record for each unit, because damage and marks depend on which way that unit
            // faces. Equal minimum and maximum make the damage fixed.
            auto blow = std::make_shared<Spell>();
            blow->damage_min = damage;
            blow->damage_max = damage;
            blow->terrain_damage = false;
            if (_n.tags_backstab) {
                blow->tags["ach_spell"] = BACKSTAB_ACH_ID;
                blow->tags["from_behind"] = behind ? 1 : 0;
            }
            game._apply_explosion(_point, 1.0, blow.get(), u, Point2{}, true);
        }
        // Outside the damage test, so under HARMS_OTHER_SIDES the striker's own side is still
        // pushed. Life is asked again because the blow may have ended the unit.
        if (u.alive()) game.apply_blast_knockback(u, _point, _n.reach, knock);
    }
    if (_n.dig > 0.0) {
        game._dig_circle(_point, _n.dig);
        // The crater can take the ground from units that were spared or out of reach, so the whole
        // list is checked, striker included.
        for (const UnitRef& u : units)
            if (u.alive())
                if (PixelMover* m = mover_of(u)) m->check_should_fall();
    }
    if (_n.light_burst) game._spawn_light_burst(_point);
    else if (p.spell && p.spell->explosion_sprite_sheet) game._spawn_explosion_at(_point, *p.spell, true);
}

}  // namespace qel
