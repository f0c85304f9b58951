/*
 * Attaches behaviours to summoned minions and calls their hooks at the owner's turn start and on
 * each step. A behaviour is a child node of its minion, so it is found through the tree and no
 * list is kept here. Hooks may remove nodes, so both walks collect handles first and resolve each
 * one again just before the call.
 */
#include "combat/MinionBehaviors.h"

#include "combat/Combat.h"
#include "combat/MinionBehavior.h"
#include "core/BehaviorRegistry.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// Any child that offers the hooks is called, whatever its name. The handles are copied first
// because a hook that adds or removes a child would shift the indices.
int wake_children(Node& unit) {
    int called = 0;
    std::vector<ObjectRef<Node>> children;
    for (size_t i = 0; i < unit.child_count(); ++i) children.emplace_back(unit.child(i));
    for (const ObjectRef<Node>& ref : children) {
        Node* n = ref.get();
        if (!n || n->is_being_freed()) continue;
        if (auto* hooks = dynamic_cast<MinionBehaviorHooks*>(n)) {
            hooks->on_owner_turn_start();
            ++called;
        }
    }
    return called;
}

}  // namespace

bool MinionBehaviors::_attach_creature_behavior(Creature& creature, const Spell& spell) {
    if (!spell.creature_behavior_script) return false;
    std::unique_ptr<SpellBehavior> made =
        BehaviorRegistry::create(BehaviorKind::MINION, spell.creature_behavior_script.name);
    // The cast leaves ownership with made, so an object of the wrong type is destroyed on return.
    auto* behavior = dynamic_cast<MinionBehavior*>(made.get());
    if (!behavior) {
        // Nothing is attached: the minion plays without it.
        if (made)
            Log::warn("Minion behaviour '", spell.creature_behavior_script.name, "' of ", spell.spell_name,
                      " is not a minion behaviour; none attached");
        return false;
    }
    // Ownership moves to a pointer of the derived type; without the release two owners would
    // delete the same object.
    made.release();
    std::unique_ptr<MinionBehavior> own(behavior);
    // The fields are set before the node joins, so code that runs on joining or in attached() can
    // already use them.
    own->creature = ObjectRef<Creature>(&creature);
    own->game = &_combat;
    MinionBehavior* joined = creature.add(std::move(own));
    if (joined) joined->attached();
    return true;
}

// Minions go first and the player's own unit last. Two minions and a player with one hook child
// each return 3.
int MinionBehaviors::_rearm_creature_behaviors(int player_index) {
    std::vector<ObjectRef<Node>> units;
    for (Creature* c : _combat.creatures())
        if (c && !c->is_being_freed() && c->owner_player_index == player_index) units.emplace_back(c);
    if (Player* w = _combat.match().player(player_index)) units.emplace_back(w);
    int called = 0;
    for (const ObjectRef<Node>& ref : units)
        if (Node* n = ref.get()) called += wake_children(*n);
    return called;
}

void MinionBehaviors::step(double delta) {
    // A behaviour's work may remove a minion: walk handles taken first.
    std::vector<ObjectRef<Node>> behaviours;
    // Only the child with the behaviour's fixed name is stepped, while the turn start reaches
    // every child with hooks.
    for (Creature* c : _combat.creatures())
        if (c && !c->is_being_freed())
            if (Node* b = c->find_child(MinionBehavior::NODE_NAME)) behaviours.emplace_back(b);
    for (const ObjectRef<Node>& ref : behaviours) {
        Node* n = ref.get();
        // A behaviour stepped earlier in this pass may have freed this one.
        if (!n || n->is_being_freed()) continue;
        if (auto* hooks = dynamic_cast<MinionBehaviorHooks*>(n)) hooks->on_fixed_step(delta);
    }
}

void MinionBehaviors::_on_creature_exploded(Point2 pos, int hp, Creature* creature) {
    (void)hp;
    (void)creature;
    // The effect depends on the position alone; hit points and creature are ignored.
    _combat._spawn_arcane_effect(pos);
}

}  // namespace qel
