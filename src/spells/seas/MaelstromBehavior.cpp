/*
 * One age drives the whole fountain: tick advances it, and its value decides between a droplet,
 * drawn spray, a wait for the next burst and the end. Droplets are real projectiles made from
 * shared random numbers, while spray particles go to a separate SprayField and use a private
 * generator. The age stands still at a gate until begin_burst pushes it on.
 */
#include "spells/seas/MaelstromBehavior.h"

#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "spells/ChildLaunch.h"
#include "spells/DrawingRandom.h"
#include "spells/GroupHooks.h"
#include "spells/SpellAngles.h"
#include "spells/seas/SprayField.h"
#include "units/UnitMatch.h"

namespace qel {

MaelstromBehavior::MaelstromBehavior() : _jitter(DrawingRandom::make()) {}

SprayField* MaelstromBehavior::spray() const { return _field.get(); }

void MaelstromBehavior::setup(Projectile& p) { hang(p, p.spell ? p.spell->tertiary_spell : nullptr); }

void MaelstromBehavior::begin_burst(int burst) {
    (void)burst;
    // Only this call leaves a gate: 100 becomes 101 and the next tick makes it 102, so no droplet
    // is thrown at age 101.
    ++_age;
    _released = false;
}

void MaelstromBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (!_placed) {
        _placed = true;
        if (const PixelTerrain* t = p.map_ref.get()) p.position.y = t->height;
        // The field is added beside the projectile, not under it, so particles in the air can
        // finish falling after the projectile is removed.
        if (Node* parent = p.parent()) {
            auto field = std::make_unique<SprayField>();
            field->emitter = ObjectRef<Projectile>(&p);
            _field = ObjectRef<SprayField>(field.get());
            parent->add(std::move(field));
        }
        // The spray goes on through an idle freeze (drawing only).
        p.add(std::make_unique<HoldHook>([this, shot = &p](double dt) {
            _hold += dt;
            // Time left over below one step stays in the sum for the next call.
            while (_hold >= Projectile::TICK_DELTA) {
                _hold -= Projectile::TICK_DELTA;
                _spray(*shot, 7 - _age / 100);
            }
        }));
    }
    if (!p.owner_player.alive() || p.owner_player.hp() <= 0) {
        _expire(p);
        return;
    }
    Combat* game = p.game_ref;
    // On arrival at a gate the tick below calls release first; whether a turn is still owed is
    // asked from the following tick on.
    if (is_gate(_age) && !(game && game->storms.owes_emitter_a_turn(&p))) {
        _expire(p);
        return;
    }
    if (!is_gate(_age)) ++_age;
    const bool droplet = _age % 2 == 1 && _age > FIRST_DROPLET_AGE;
    if (_age >= LIFETIME) {
        _expire(p);
        return;
    }
    if (is_gate(_age)) release(p);
    // The spray thins with age: 7 particles a step below 100, 6 below 200, then 5.
    if (droplet) _droplet(p);
    else _spray(p, 7 - _age / 100);
}

void MaelstromBehavior::_expire(Projectile& p) {
    // Tells the field to free itself once its last particle is gone.
    if (SprayField* f = _field.get()) f->emitter_gone = true;
    p.remove_silently();
}

void MaelstromBehavior::_droplet(Projectile& p) {
    Combat* game = p.game_ref;
    if (!game || !_child) return;
    UnitMatch& m = game->match();
    const double a = m.shared_randf() * SpellAngles::TWO_PI;
    const double vx16 = DetMath::sin(a) * 64.0;
    // In sixteenths of a pixel per step: −160 to −288, so 10 to 18 pixels upwards.
    const double vy16 = (DetMath::cos(a) * 128.0 - 256.0) * 0.5 - 96.0;
    ChildLaunch::Child c;
    c.record = _child;
    // Starting on the side opposite to its sideways speed, a droplet that keeps that speed crosses
    // the centre after 32 steps.
    c.at = {p.position.x - 2.0 * vx16, p.position.y};
    c.velocity = {vx16 / 16.0, vy16 / 16.0};
    c.direction = {0.0, -1.0};
    c.owner = p.owner_player;
    c.map = p.map_ref.get();
    c.caster_kill_count = p.caster_kill_count;
    // Launched unregistered: its own age is drawn before it is announced.
    Projectile* drop = ChildLaunch::launch(game, c, ChildLaunch::Register::ANNOUNCE);
    if (!drop) return;
    // Set before the signal below, so listeners already see the starting age, 0 to 199.
    drop->tick_count = m.shared_u32() % DROPLET_AGE_SPREAD;
    p.child_projectile_spawned.emit(drop);
}

void MaelstromBehavior::_spray(Projectile& p, int count) {
    SprayField* field = _field.get();
    if (!field) return;
    // Drawing only: the platform's maths and a private generator.
    const int n = (_age * 48) / 500 + 48;
    for (int i = 0; i < count; ++i) {
        const double a = _jitter.next_real() * SpellAngles::TWO_PI;
        const double vx16 = std::sin(a) * 64.0;
        const double vy16 = (std::cos(a) * 128.0 - 256.0) * 0.25 - 16.0;
        const int d = static_cast<int>(_jitter.next_u32() % static_cast<uint32_t>(n));
        // A negative start, −10 to −6, lengthens the particle's life by that many steps.
        const int start = static_cast<int>(4.0 * _jitter.next_real() - 10.0);
        field->add(p.position.x + (d - n / 2) - 2.0 * vx16, p.position.y + 16.0, vx16 / 16.0, vy16 / 16.0, start);
    }
}

}  // namespace qel
