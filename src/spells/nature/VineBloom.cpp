#include "spells/nature/VineBloom.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellAngles.h"
#include "units/Creature.h"
#include "units/UnitMatch.h"

namespace qel {

VineBloomPrime::VineBloomPrime() : Node2D(NODE_NAME) {
    set_z_index(7);
    add_to_group("hold_scenery");
}

void VineBloomPrime::on_owner_turn_start() {
    Creature* t = trap.get();
    Combat* g = game;
    if (!t || t->is_being_freed() || !g) return;
    const Point2 at = Point2::of(t->position);
    for (const char* path : {THORN_RECORD, VINE_RECORD}) {
        for (int i = 0; i < BOMBS; ++i) {
            const double a = g->match().shared_randf() * SpellAngles::TWO_PI;
            ChildLaunch::Child c;
            c.record = ChildLaunch::record(path);
            c.at = at;
            c.direction = {0.0, -1.0};
            c.power = 0.0;
            c.map = g->terrain();
            c.velocity = {DetMath::sin(a) * 8.0, DetMath::cos(a) * 6.0 - 4.0};
            ChildLaunch::launch(g, c, ChildLaunch::Register::SELF);
        }
    }
    auto kill = std::make_shared<Spell>();
    kill->spell_name = "Vine Bloom";
    kill->damage_min = KILL_DAMAGE;
    kill->damage_max = KILL_DAMAGE;
    kill->terrain_damage = false;
    g->_apply_explosion(at, 1.0, kill.get(), UnitRef(t), Point2{}, true);
}

void VineBloom::effect(Projectile& p) {
    Creature* t = p.owner_player.creature();
    if (!t || t->is_being_freed() || t->find_child(VineBloomPrime::NODE_NAME)) return;
    auto prime = std::make_unique<VineBloomPrime>();
    prime->trap = ObjectRef<Creature>(t);
    prime->game = p.game_ref;
    t->add(std::move(prime));
}

}  // namespace qel
