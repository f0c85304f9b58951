#pragma once
// The rule set the probe's matches play by: the standard one, built once.
// The probe's header names its full state hash contributors, so a rule set
// built without one changes the probe's output visibly, not only a hash.

#include <string>
#include <vector>

#include "combat/MatchRules.h"
#include "rules/StandardRules.h"

namespace qel {

inline const MatchRules& probe_rules() {
    static const MatchRules rules = StandardRules::build();
    return rules;
}

// One "hash_contributor <name>" line per contributor, in registration order.
inline std::vector<std::string> probe_header(const MatchRules& rules) {
    std::vector<std::string> out;
    for (const std::string& name : rules.hash_contributors()) out.push_back("hash_contributor " + name);
    return out;
}

}  // namespace qel
