/*
 * Fills a fresh MatchRules library by library in one fixed order. Reading the contributor names
 * builds a whole set too, so the names follow that same order.
 */
#include "rules/StandardRules.h"

#include "fields/FieldInstall.h"
#include "forms/FormsInstall.h"
#include "practice/PracticeInstall.h"
#include "progression/Draft.h"
#include "spells/SpellBehaviours.h"

namespace qel {

MatchRules StandardRules::build() {
    MatchRules rules;
    SpellBehaviours::add_rules(rules);
    FieldInstall::add_rules(rules);
    FormsInstall::add_rules(rules);
    PracticeInstall::add_rules(rules);
    Draft::add_rules(rules);
    return rules;
}

std::vector<std::string> StandardRules::hash_contributors() { return build().hash_contributors(); }

}  // namespace qel
