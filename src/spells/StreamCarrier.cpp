/*
 * Runs a stream of child shots from a carrier. The first tick takes the launch velocity and stops
 * the carrier; later ticks advance the age, test the window and the caster, and launch on
 * multiples of the interval.
 */
#include "spells/StreamCarrier.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "match/ShotEvents.h"
#include "spells/ChildLaunch.h"
#include "units/UnitMatch.h"

namespace qel {

void StreamCarrier::setup(Projectile& p) {
    if (p.spell) _child = p.spell->secondary_spell;
    p.monitoring = false;
}

void StreamCarrier::first_step(Projectile& p) {
    _shot = {p.vel_x, p.vel_y};
    p.vel_x = 0.0;
    p.vel_y = 0.0;
}

Point2 StreamCarrier::spread(Combat& game) {
    // With h = 15 the span is 31: a draw of 45 leaves 14, minus 15 is -1, giving -0.0625. The cast
    // to int comes before the subtraction, which would wrap if unsigned.
    const uint32_t span = static_cast<uint32_t>(2 * spread_half() + 1);
    const int h = spread_half();
    // x must be drawn before y, as both advance the shared sequence.
    const double x = (static_cast<int>(game.match().shared_u32() % span) - h) / 16.0;
    const double y = (static_cast<int>(game.match().shared_u32() % span) - h) / 16.0;
    return {x, y};
}

bool StreamCarrier::_caster_hit(Projectile& p) {
    const UnitRef& caster = p.owner_player;
    if (!caster.alive()) return false;
    const int hp = caster.hp();
    // The first test only records the hit points; healing later does not raise this mark.
    if (_baseline < 0) {
        _baseline = hp;
        return false;
    }
    return hp < _baseline;
}

void StreamCarrier::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (!_started) {
        _started = true;
        _age = first_age();
        first_step(p);
    }
    ++_age;
    if (++_steps <= quiet_steps()) return;
    const int w = window(p);
    // By default children leave at ages 5, 10, 15 and 20, and the carrier goes at 21.
    if (_age > w || _caster_hit(p)) {
        p.remove_silently();
        return;
    }
    if (_age % interval() == 0) _launch(p);
}

void StreamCarrier::_launch(Projectile& p) {
    const SpellPtr record = child_record(p);
    if (!record || !p.game_ref) return;
    if (const int sound = launch_sound()) ShotEvents::add(p, SpellSoundPlayed{sound});
    ChildLaunch::Child c;
    c.record = record;
    c.at = p.position;
    c.owner = p.owner_player;
    c.map = p.map_ref.get();
    c.caster_kill_count = copies_kills() ? p.caster_kill_count : 0;
    const Point2 s = spread(*p.game_ref);
    c.velocity = {_shot.x * 0.5 + s.x, _shot.y * 0.5 + s.y};
    Projectile* child = ChildLaunch::launch(p.game_ref, c, ChildLaunch::Register::ANNOUNCE, nullptr);
    if (!child) return;
    if (copies_homing()) child->homing_target_pos = p.homing_target_pos;
    dress(*child);
    p.child_projectile_spawned.emit(child);
}

}  // namespace qel
