#pragma once
// Base of the minion behaviours that summon records name
// (`creature_behavior_script`, made by BehaviorRegistry, kind MINION): a
// child of its minion named "CreatureBehavior", given its minion and the
// match before it joins, offering the owner's turn start and the death.

#include "combat/MinionBehaviorHooks.h"
#include "core/SpellBehavior.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Combat;
class Creature;

class MinionBehavior : public Node, public SpellBehavior, public MinionBehaviorHooks {
public:
    static constexpr const char* NODE_NAME = "CreatureBehavior";
    MinionBehavior() : Node(NODE_NAME) {}

    ObjectRef<Creature> creature;
    Combat* game = nullptr;

    // Called once right after it joined its minion (fields set).
    virtual void attached() {}
};

}  // namespace qel
