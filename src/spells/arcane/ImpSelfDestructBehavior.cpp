/*
 * The first tick pins the shot half the imp's size below its position, and each later tick
 * compares a counter with the imp's health until the blast goes off. An owner that is gone or at
 * zero health ends the shot with no blast.
 */
#include "spells/arcane/ImpSelfDestructBehavior.h"

#include <algorithm>
#include <memory>

#include "combat/Projectile.h"
#include "spells/LensSpot.h"
#include "units/Creature.h"

namespace qel {

void ImpSelfDestructBehavior::setup(Projectile& p) { p.monitoring = false; }

void ImpSelfDestructBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    Creature* imp = p.owner_player.alive() ? p.owner_player.creature() : nullptr;
    if (!imp || imp->creature_hp <= 0) {
        p.remove_silently();
        return;
    }
    const int size = imp->creature_size();
    if (!_placed) {
        _placed = true;
        _blast_point = {imp->position.x, imp->position.y + size / 2};
        p.position = _blast_point;
        p.vel_x = 0.0;
        p.vel_y = 0.0;
        lens_radius = size + 2.0 * imp->creature_hp;
        auto lens = std::make_unique<LensSpot>();
        lens->set_radius(static_cast<float>(lens_radius));
        lens->set_intensity(0.0f);
        _lens = ObjectRef<LensSpot>(lens.get());
        p.add(std::move(lens));
    }
    ++_counter;
    const int hp = imp->creature_hp;
    lens_intensity = std::min(256.0, 256.0 * _counter / std::max(1, hp));
    if (LensSpot* l = _lens.get()) l->set_intensity(static_cast<float>(lens_intensity));
    // Health is read anew each tick, so wounds shorten the fuse: at count 30, an imp cut from 50
    // to 30 blows up at once.
    if (_counter < hp || !p.spell) return;
    // The changes go to a copy, so other holders of the record keep their values. Health 40 and
    // size 16 give damage 20 to 40, knockback 56 and radius 96.
    auto blast = std::make_shared<Spell>(*p.spell);
    blast->damage_max = hp;
    blast->damage_min = hp / 2;
    blast->knockback_force = hp + size;
    blast->explosion_radius = 2.0 * hp + size;
    blast->terrain_damage = true;
    blast->exclude_self_from_damage = true;
    p.spell = blast;
    p.position = _blast_point;
    p._explode();
    imp->set_hp(0);
}

}  // namespace qel
