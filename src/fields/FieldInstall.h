#pragma once
// The lasting fields' part of a match's rules: the makers the combat side
// places clouds and night with, and the readers its visibility rules ask.

namespace qel {

class MatchRules;

class FieldInstall {
public:
    static void add_rules(MatchRules& rules);
};

}  // namespace qel
