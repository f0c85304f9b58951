#pragma once
// Base of the behaviour objects that spell records name (projectile, minion,
// deflection and buff-aura behaviours). The subsystems that run them derive
// their own interfaces from it and test for them with dynamic_cast.

namespace qel {

class SpellBehavior {
public:
    virtual ~SpellBehavior() = default;
};

// Which hook of a record a behaviour name belongs to; each kind has its own
// names.
enum class BehaviorKind : int {
    PROJECTILE = 0,  // behavior_script
    MINION = 1,      // creature_behavior_script
    DEFLECTION = 2,  // deflection_entity_script
    BUFF_AURA = 3,   // buff_aura_script
};

}  // namespace qel
