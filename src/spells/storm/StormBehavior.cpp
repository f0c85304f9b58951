/*
 * Hangs a cloud at a fixed height and counts ticks within a burst, dropping a strike each time the
 * counter fills. A strike picks an x from the match's shared random draw, finds the ground there,
 * shows the bolt and throws the child shots. After the burst's last strike the same tick either
 * hands the turn back or removes the cloud, depending on whether finish() was called. begin_burst
 * resets the counters for the next round.
 */
#include "spells/storm/StormBehavior.h"

#include "match/ShotEvents.h"
#include "spells/storm/ChainLightningBehavior.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "spells/ChildLaunch.h"
#include "spells/CloudSpot.h"
#include "spells/DrawingRandom.h"
#include "spells/GroupHooks.h"
#include "spells/storm/ChainLightningBehavior.h"
#include "units/UnitMatch.h"

namespace qel {

StormBehavior::StormBehavior() : _sparks(DrawingRandom::make()) {}

void StormBehavior::setup(Projectile& p) {
    hang(p, p.spell ? p.spell->secondary_spell : nullptr);
    p.position.y = HEIGHT;
    auto cloud = std::make_unique<CloudSpot>(CloudSpot::Style::STORM);
    _cloud = ObjectRef<CloudSpot>(cloud.get());
    p.add(std::move(cloud));
    // Crackles go on through an idle freeze (drawing only).
    p.add(std::make_unique<HoldHook>([this, shot = &p](double dt) {
        // Hold time is spent in whole ticks with the rest carried over, so crackles keep their
        // tick rate whatever the length of dt.
        _hold += dt;
        while (_hold >= Projectile::TICK_DELTA) {
            _hold -= Projectile::TICK_DELTA;
            _crackle(*shot);
        }
    }));
}

void StormBehavior::begin_burst(int burst) {
    (void)burst;
    _strikes = 0;
    _counter = 0;
    _released = false;
}

void StormBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    p.position.y = HEIGHT;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    _crackle(p);
    if (++_counter == STRIKE_EVERY) {
        _counter = 0;
        if (_strikes < STRIKES) {
            ++_strikes;
            _strike(p);
        }
    }
    // Reached in the same tick as the seventh strike, since _strike has already run above.
    if (_strikes < STRIKES) return;
    if (_final) {
        p.remove_silently();
        return;
    }
    release(p);
}

double StormBehavior::ground_below(Combat& game, double x) {
    const PixelTerrain* t = game.terrain();
    if (!t) return 1760.0;
    UnitMatch& m = game.match();
    const UnitMask& mask = m.world().unit_mask();
    const UnitMask::Bodies bodies = UnitMask::discs(m.match_surface());
    const int X = static_cast<int>(x);
    // The result is the probe's centre, a multiple of 8, rather than the exact surface row.
    for (double y = -176.0; y < 1760.0; y += 8.0) {
        if (y > t->height) return t->height - 1.0;
        const int Y = static_cast<int>(y);
        const int pts[4][2] = {{X + 2, Y}, {X - 2, Y}, {X, Y - 2}, {X, Y + 2}};
        for (const auto& pt : pts) {
            // Rows above the terrain's top are tested against unit bodies alone, so a unit up
            // there still stops the bolt.
            if (pt[1] >= 0 && t->is_solid(pt[0], pt[1])) return y;
            if (mask.solid(bodies, pt[0], pt[1])) return y;
        }
    }
    return 1760.0;
}

void StormBehavior::_strike(Projectile& p) {
    Combat* game = p.game_ref;
    if (!game) return;
    ShotEvents::add(p, SpellSoundPlayed{STRIKE_SOUND});
    const uint32_t d = game->match().shared_u32();
    // Offsets run from -160 to 159: a draw of 1000 leaves 40 and lands 120 px left. The signed
    // cast keeps the subtraction from wrapping in unsigned arithmetic.
    const double x = p.position.x + (static_cast<int64_t>(d % SPREAD) - SPREAD / 2);
    const double y = ground_below(*game, x);
    ShotEvents::add(p, BoltShown{Vec2{static_cast<float>(x), static_cast<float>(BOLT_TOP)},
                                 Vec2{static_cast<float>(x), static_cast<float>(y)}, BOLT_STEPS});
    if (!_child) return;
    throw_child(p, _child, {x, y}, {}, false, false);
    if (SpellPtr ball = ChildLaunch::record("Spells/Book of Storm/Spells/chain_lightning")) {
        if (Projectile* b = throw_child(p, ball, {x, y - 4.0}, {}, false, false)) {
            b->bounces_left = BALL_BOUNCES;
            // Preset before its first step, so the ball ends on its second strike.
            if (auto* chain = dynamic_cast<ChainLightningBehavior*>(b->behavior_node.get())) chain->age = BALL_AGE;
        }
    }
}

// Uses the cloud's own generator, not the shared draw that places strikes, so extra crackles
// during a hold cannot move a later strike.
void StormBehavior::_crackle(Projectile& p) {
    Combat* game = p.game_ref;
    const int sway = _cloud.get() ? _cloud.get()->sway() : 0;
    const int dx = static_cast<int>(_sparks.bounded(100)) - 50 + sway;
    const int dy = static_cast<int>(_sparks.bounded(8));
    const int mx = static_cast<int>(_sparks.bounded(512)) - 256;
    const int my = 192 - static_cast<int>(_sparks.bounded(512));
    if (game)
        game->_lightning_crackle({p.position.x + dx, BOLT_TOP + dy},
                                 {static_cast<double>(mx), static_cast<double>(my)});
}

}  // namespace qel
