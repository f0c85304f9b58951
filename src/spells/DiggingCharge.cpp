/*
 * Drives a caster through the ground by placing it directly, with the shot serving as the blast
 * point ahead of it. The first tick fixes the target and the starting health; later ticks count,
 * test the reasons to stop, and hand each even count to the move, which digs and damages. Every
 * way out goes through one ending, which marks the shot as exploded so that further ticks return
 * at once.
 */
#include "spells/DiggingCharge.h"

#include <cmath>
#include <vector>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "combat/UnitRef.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "match/ShotEvents.h"
#include "spells/DrawingRandom.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {
namespace {

PixelMover* mover_of(const UnitRef& u) {
    if (Player* p = u.player()) return p->mover.get();
    if (Creature* c = u.creature()) return c->mover.get();
    return nullptr;
}

void set_facing(const UnitRef& u, bool right) {
    if (Player* p = u.player()) p->facing_right = right;
    if (Creature* c = u.creature()) c->facing_right = right;
}

bool facing(const UnitRef& u) {
    if (const Player* p = u.player()) return p->facing_right;
    if (const Creature* c = u.creature()) return c->facing_right;
    return true;
}

void put_at(const UnitRef& u, double x, double y) {
    if (Player* p = u.player()) p->position = DetMath::make(x, y);
    if (Creature* c = u.creature()) c->position = DetMath::make(x, y);
    // The mover's velocity is saved around set_position, so being placed does not change the speed
    // the unit had.
    if (PixelMover* m = mover_of(u)) {
        const double vx = m->vel_x, vy = m->vel_y;
        m->set_position(x, y);
        m->vel_x = vx;
        m->vel_y = vy;
    }
}

}  // namespace

const DiggingCharge::Numbers DiggingCharge::TUNNEL{150, 3.0, -2.0, false, false};
const DiggingCharge::Numbers DiggingCharge::RUN{50, 6.0, 0.0, true, true};

DiggingCharge::DiggingCharge(const Numbers& numbers) : _n(numbers), _dust(DrawingRandom::make()) {}

void DiggingCharge::setup(Projectile& p) { p.monitoring = false; }

void DiggingCharge::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    const UnitRef charger = p.owner_player;
    if (!charger.alive() || charger.hp() <= 0) {
        _end(p, charger, false);
        return;
    }
    if (!_started) {
        _started = true;
        const Point2 aim = p.aim_target_pos;
        // An aim of exactly (0, 0) counts as none, like a non-finite one. The target is then the
        // charger's own position, so its first move finds a length of 0 and ends the charge.
        const bool aimed = aim.is_finite() && !(aim.x == 0.0 && aim.y == 0.0);
        _target = aimed ? aim : charger.position();
        _start_hp = charger.hp();
        if (_n.hops)
            if (Creature* c = charger.creature()) c->swing(Vec2{}, 50);
    }
    ++_counter;
    if (_counter > _n.life) {
        _end(p, charger, true);
        return;
    }
    // Compared with the health at the first step, so damage that healing has already made good
    // does not stop the charge.
    if (charger.hp() < _start_hp) {
        _end(p, charger, false);
        return;
    }
    // Odd counts only wait. With a life of 150 the moves fall on counts 2, 4 and so on to 150: 75
    // moves of 3 px, at most 225 px, before count 151 ends it.
    if (_counter % 2 == 1) return;
    _move(p, charger);
}

void DiggingCharge::_move(Projectile& p, const UnitRef& charger) {
    const Point2 c = charger.position();
    const double dx = _target.x - c.x, dy = _target.y - c.y;
    const double len = DetMath::sqrt(dx * dx + dy * dy);
    if (len < 1.0) {
        _end(p, charger, false);
        return;
    }
    const double mx = dx / len * _n.move, my = dy / len * _n.move;
    set_facing(charger, mx > 0.0);
    // The target shifts by the same step as the charger, so the gap never closes. From x 0 with
    // the target at 100 and a move of 6, the charger goes to 6 and the target to 106.
    if (_n.pushes_target) _target = {c.x + mx + dx, c.y + my + dy};
    const Point2 centre{c.x + mx, c.y + my};
    put_at(charger, centre.x, centre.y);
    const Point2 blast{centre.x + mx, centre.y + my + _n.lift};
    p.position = blast;
    // Stone dust ahead of the move (drawing only).
    const double r1 = _dust.next_real(), r2 = _dust.next_real();
    ShotEvents::add(p, PuffShown{PUFF_KIND,
                                 Vec2{static_cast<float>(std::floor(blast.x + 16.0 * r1 - 8.0)),
                                      static_cast<float>(std::floor(blast.y + 16.0 * r2 - 8.0))},
                                 Vec2{0.0f, 0.0f}});
    Combat* game = p.game_ref;
    if (!game || !p.spell) return;
    const double radius = p.spell->explosion_radius;
    // The hole is narrower than the blast: a radius of 30 digs 20.
    game->_dig_circle(blast, radius * 2.0 / 3.0);
    std::vector<UnitRef> units;
    for (Player* w : game->players()) units.emplace_back(w);
    for (Creature* m : game->creatures()) units.emplace_back(m);
    for (const UnitRef& u : units) {
        // Asked for each unit in turn, since an earlier hit in this loop may have ended a later
        // one.
        if (!u.alive() || u == charger) continue;
        game->_apply_damage_to_entity(u, blast, radius, *p.spell, UnitRef{}, charger);
        if (u.alive())
            if (PixelMover* m = mover_of(u)) m->check_should_fall();
    }
}

void DiggingCharge::_end(Projectile& p, const UnitRef& charger, bool life_ran_out) {
    p.has_exploded = true;
    PixelMover* m = charger.alive() ? mover_of(charger) : nullptr;
    // Only a charge that used up its life hops; arrival, lost health or a dead charger skip this.
    // The mover is released and taken off the ground first, then sent up and forward.
    if (m && _n.hops && life_ran_out) {
        m->frozen = false;
        m->on_ground = false;
        m->vel_y = -4.0;
        m->vel_x = facing(charger) ? 1.0 : -1.0;
    }
    if (m) m->check_should_fall();
    p.remove_silently();
}

}  // namespace qel
