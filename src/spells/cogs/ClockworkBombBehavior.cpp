/*
 * Two separate clocks drive the bomb: the age machine, fed by ticks, bounces and stuck steps,
 * decides when it settles, while turn starts arriving through a relay decide when it bursts.
 * Settling is not needed for the burst, so a bomb still in flight can go off. Once exploded, it
 * ignores both clocks.
 */
#include "spells/cogs/ClockworkBombBehavior.h"

#include <algorithm>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "spells/ChildLaunch.h"
#include "spells/GroupRelays.h"
#include "spells/SpellAngles.h"
#include "spells/SpellPictures.h"

namespace qel {

// The result lies between P and 6P - 1. Turn 4 with 2 seats gives 13 mod 10 + 2 = 5. The 64-bit t
// keeps 3 * t from overflowing.
int ClockworkBombBehavior::countdown(int turn_number, int seats) {
    const int p = std::max(1, seats);
    const int64_t t = std::max(0, turn_number);
    return static_cast<int>((1 + 3 * t) % (5 * p)) + p;
}

void ClockworkBombBehavior::setup(Projectile& p) {
    _self = ObjectRef<Projectile>(&p);
    p.add(std::make_unique<TurnStartRelay>([this](int seat) { on_turn_start(seat); }));
}

void ClockworkBombBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    _rest_tick = -1;  // flying, not held stuck
    if (p.has_exploded || _settled) return;
    if (!_counted) {
        _counted = true;
        Combat* g = p.game_ref;
        turns_left = g ? countdown(g->_turn_number(), static_cast<int>(g->players().size())) : countdown(0, 2);
    }
    if (_age.step(p.tick_count)) _settle(p);
}

void ClockworkBombBehavior::on_bounce(Projectile& p, Point2 at) {
    (void)at;
    if (p.has_exploded || _settled) return;
    _age.bounce(p.last_bounce_v_t);
}

void ClockworkBombBehavior::stuck_tick(Projectile& p) {
    if (p.has_exploded || _settled || !p.is_stuck) {
        _rest_tick = -1;
        return;
    }
    // The host counts this step once the hook returns.
    const int64_t count = p.tick_count + 1;
    // The value -1 means no rest is under way. Starting from tick_count makes the first stuck step
    // age the bomb by one, and the reset in tick keeps flying steps from being counted again here.
    if (_rest_tick == -1) _rest_tick = p.tick_count;
    while (_rest_tick < count && !_settled) {
        ++_rest_tick;
        if (_age.age <= AgeMachine::AGE_FREEZE) ++_age.age;
        if (_age.age > AgeMachine::AGE_REST_DETONATE) {
            _age.age = AgeMachine::AGE_DETONATE;
            _settle(p);
        }
    }
}

// The flag stops further ageing, so the picture is stamped once. Without a map or picture the bomb
// still comes to rest.
void ClockworkBombBehavior::_settle(Projectile& p) {
    _settled = true;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    p.is_stuck = true;
    if (PixelTerrain* t = p.map_ref.get(); t && p.spell && p.spell->projectile_texture) {
        if (auto pic = SpellPictures::get(p.spell->projectile_texture.path))
            t->stamp_image(pic.get(), p.position.narrow());
    }
    if (Combat* g = p.game_ref) g->storms.release_persistent_emitter(&p);
}

void ClockworkBombBehavior::on_turn_start(int seat) {
    (void)seat;
    Projectile* p = _self.get();
    // The frozen check comes before the decrement, so a turn start under a static field costs
    // nothing.
    if (!p || p->has_exploded || p->static_frozen) return;
    if (--turns_left > 0) return;
    _burst(*p);
}

void ClockworkBombBehavior::_burst(Projectile& p) {
    if (p.spell && p.spell->secondary_spell) {
        for (int i = 0; i < BITS; ++i) {
            const double a = SpellAngles::TWO_PI * i / BITS;
            ChildLaunch::Child c;
            c.record = p.spell->secondary_spell;
            c.at = p.position;
            // Vertical speed stays between -6 and -2, so every bit starts upward; the first leaves
            // at (0, -2).
            c.velocity = {DetMath::sin(a) * 4.0, DetMath::cos(a) * 2.0 - 4.0};
            c.direction = {0.0, 1.0};
            c.power = 0.0;
            c.owner = p.owner_player;
            c.map = p.map_ref.get();
            ChildLaunch::launch(p.game_ref, c, ChildLaunch::Register::SELF, &p);
        }
    }
    p._explode();
}

}  // namespace qel
