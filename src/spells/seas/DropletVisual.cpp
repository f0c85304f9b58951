/*
 * Gives water droplets their comet picture and their own rules for flight, bounces and endings. A
 * droplet ends here through _own_blast(), on age or on a rising hit while _big, or through the
 * host's explosion, which on_explode() follows with a spray. The tick marks keep repeated contacts
 * within one step from repeating their effects. A spray is the picture alone.
 */
#include "spells/seas/DropletVisual.h"

#include <algorithm>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "spells/ChildLaunch.h"
#include "spells/TerrainBite.h"
#include "spells/seas/CometDraw.h"

namespace qel {
namespace {

CometDraw* add_comet(Projectile& p, bool spray) {
    auto c = std::make_unique<CometDraw>(spray);
    c->follow(p.position, {p.vel_x, p.vel_y});
    return p.add(std::move(c));
}

// Looks the game up on first need and stores it in the shot for later calls.
Combat* game_of(Projectile& p) {
    if (!p.game_ref) p.game_ref = p._find_game_node();
    return p.game_ref;
}

}  // namespace

void DropletVisual::setup(Projectile& p) { _comet = add_comet(p, false); }

void DropletVisual::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) {
        if (_comet) _comet->hide();
        return;
    }
    if (_age.step(p.tick_count)) {
        _own_blast(p, TERMINAL_RADIUS, p.position);
        return;
    }
    // A negative override, or no spell, means the default GRAVITY.
    const double g = (p.spell && p.spell->gravity_override >= 0.0) ? p.spell->gravity_override : GRAVITY;
    // Gravity is added here only while the sum still points up. With g 0.25, a vel_y of -1 becomes
    // -0.75; at -0.25 the sum is 0 and neither branch acts; beyond that the sideways drag takes
    // over, unless _big.
    if (p.vel_y + g < 0.0) {
        p.vel_y += g;
    } else if (p.vel_y + g > 0.0 && !_big) {
        // The clamp stops the drag at 0 so that it cannot turn the droplet round.
        if (p.vel_x > 0.0) p.vel_x = std::max(0.0, p.vel_x - FALL_DRAG);
        else if (p.vel_x < 0.0) p.vel_x = std::min(0.0, p.vel_x + FALL_DRAG);
    }
    if (_comet) _comet->follow(p.position, {p.vel_x, p.vel_y});
}

void DropletVisual::on_bounce(Projectile& p, Point2 at) {
    if (p.has_exploded) return;
    if (_big) {
        _splash(p, at);
        // The speed before the bounce is what tells a rising hit, since the bounce may already
        // have changed vel_y.
        if (p.last_bounce_vel_in.y < 0.0) {
            _own_blast(p, RISING_RADIUS, at);
            return;
        }
    } else if (_age.age < YOUNG_DIG_AGE) {
        _dig(p, at);
    }
    if (_age.bounce(p.last_bounce_v_t)) _skid_spray(p, at);
}

void DropletVisual::on_explode(Projectile& p, Point2 position, double radius) {
    (void)radius;
    Combat* game = p.game_ref;
    if (!game) return;
    // The deferred call may run after the shot is gone, so it keeps a checked reference and finds
    // the behavior again through it rather than capturing this.
    const ObjectRef<Projectile> self(&p);
    game->defer([self, position] {
        Projectile* d = self.get();
        if (!d) return;
        if (auto* b = dynamic_cast<DropletVisual*>(d->behavior_node.get())) b->_skid_spray(*d, position);
    });
}

void DropletVisual::_own_blast(Projectile& p, double radius, Point2 at) {
    // Set first so that further ticks and bounces return early, even when there is no game to
    // apply the blast.
    p.has_exploded = true;
    if (Combat* game = game_of(p); game && p.spell) {
        if (p.spell->explosion_sprite_sheet) game->_spawn_explosion_at(at, *p.spell, true);
        game->_apply_explosion(at, radius, p.spell.get(), UnitRef(), Point2{p.vel_x, p.vel_y});
    }
    // The shot leaves without _explode(), because the blast above has used this droplet's own
    // radius.
    p.remove_silently();
}

void DropletVisual::_skid_spray(Projectile& p, Point2 at) {
    // _splash() shares this mark, so a step gets a splash or a spray, not both. The mark is set
    // before the checks below, so a failed attempt also uses up the step.
    if (_last_fx_tick == p.tick_count) return;
    _last_fx_tick = p.tick_count;
    if (!p.parent()) return;
    ChildLaunch::Child c;
    c.record = ChildLaunch::record(SPRAY_RECORD);
    if (!c.record) return;
    c.at = at;
    c.direction = {0.0, -1.0};
    c.power = 1.0;
    c.owner = p.owner_player;
    c.map = p.map_ref.get();
    ChildLaunch::launch(p.game_ref, c, ChildLaunch::Register::ANNOUNCE, &p);
}

void DropletVisual::_splash(Projectile& p, Point2 at) {
    if (_last_fx_tick == p.tick_count) return;
    _last_fx_tick = p.tick_count;
    Combat* game = game_of(p);
    if (game && p.spell && p.spell->explosion_sprite_sheet) game->_spawn_explosion_at(at, *p.spell, true);
}

void DropletVisual::_dig(Projectile& p, Point2 at) {
    // Digging has a mark of its own, so a young droplet can dig and spray in the same step.
    if (_last_dig_tick == p.tick_count) return;
    _last_dig_tick = p.tick_count;
    TerrainBite::crater(game_of(p), at, YOUNG_DIG_RADIUS);
}

void SprayVisual::setup(Projectile& p) { _comet = add_comet(p, true); }

void SprayVisual::tick(Projectile& p, double delta) {
    (void)delta;
    if (!_comet) return;
    // The host's blast takes over the picture, so the comet is hidden and no longer follows.
    if (p.has_exploded) {
        _comet->hide();
        return;
    }
    _comet->follow(p.position, {p.vel_x, p.vel_y});
}

}  // namespace qel
