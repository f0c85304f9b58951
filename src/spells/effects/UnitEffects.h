#pragma once
// The unit effects: the minion behaviours the summon records name (install,
// once at start-up), and their part of a match's rules: the portals, glyphs
// and vines the combat side starts, and their state for the full state hash.

#include <cstdint>
#include <vector>

namespace qel {

class Combat;
class MatchRules;

class UnitEffects {
public:
    // The name the minion behaviours' state joins the full state hash under.
    static constexpr const char* HASH_NAME = "unit_effects";
    static void install();
    static void add_rules(MatchRules& rules);
    // Canonical entries of the minion behaviours' own state (fists, snowfalls,
    // decoy tags), empty while no such behaviour exists.
    static std::vector<int64_t> hash_entries(const Combat& game);
};

}  // namespace qel
