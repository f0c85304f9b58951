#pragma once
// The flame form's part of a match's rules (its rules inside blasts and in
// the match, and its state for the full state hash), and the flame entities
// registered by their records' names once at start-up.

namespace qel {

class MatchRules;

class FormsInstall {
public:
    // The name the form's state joins the full state hash under.
    static constexpr const char* HASH_NAME = "flame_form";
    static void add_rules(MatchRules& rules);
    static void install();
};

}  // namespace qel
