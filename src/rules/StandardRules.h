#pragma once
// The rule set every shipped match plays by, built from the libraries that
// own the rules: the spell behaviours, the lasting fields, the flame form,
// practice and the draft. The composition root builds it once and hands a
// copy to each match it makes.

#include <string>
#include <vector>

#include "combat/MatchRules.h"

namespace qel {

class StandardRules {
public:
    static MatchRules build();
    // The names of the full state hash's contributors it registers, in order.
    static std::vector<std::string> hash_contributors();
};

}  // namespace qel
