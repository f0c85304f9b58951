#pragma once
// The one explicit table of the projectile behaviours the spell books build:
// start-up (and every test that flies content) calls register_all() once,
// which names each class by the snake_case of its class name, the name the
// records use. Calling it again replaces the same factories.

#include <string>
#include <vector>

namespace qel {

class MatchRules;

class SpellBehaviours {
public:
    static void register_all();
    // The spell behaviours' part of a match's rules (the entities the combat
    // side starts, the comet's shape, the unit effects' state).
    static void add_rules(MatchRules& rules);
    // The names register_all() registers, in table order.
    static std::vector<std::string> names();
};

}  // namespace qel
