#pragma once
// Lasting fields on the small combat arenas: turn starts delivered to the
// container's listeners in its order (a match without a scene tree), and a
// shot hung at a point.

#include <memory>

#include "combat/CombatFixture.h"
#include "combat/LastingEntity.h"
#include "fields/LastingField.h"

namespace qel::test {

inline void turn_start(Combat& c, int seat) {
    for (LastingEntity* e : c.lasting_entities())
        if (auto* l = dynamic_cast<TurnStartListener*>(e); l && e->is_in_group("turn_start_listeners"))
            l->on_turn_start(seat);
}

inline Projectile* still_shot(Combat& c, Point2 at, SpellPtr spell = blast_spell()) {
    Projectile* p = c._make_projectile(at);
    p->setup_with_spell(std::move(spell), Point2{1, 0}, 0, nullptr, {});
    p->vel_x = 0.0;
    p->vel_y = 0.0;
    c.active_projectiles.emplace_back(p);
    return p;
}

inline Creature* minion_of(Arena& a, int seat, Vec2 at, int hp = 20) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Minion";
    s->summon_creature = true;
    s->creature_type_id = 3;
    s->creature_hp = hp;
    s->creature_size = 32;
    return a.m.summon(s, seat, at);
}

template <class T>
T* add_field(Combat& c, std::unique_ptr<T> f) {
    return static_cast<T*>(LastingField::add_to(c, std::move(f)));
}

}  // namespace qel::test
