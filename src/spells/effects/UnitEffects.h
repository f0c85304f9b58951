#pragma once
// Start-up of the unit effects: the minion behaviours the summon records
// name, and the combat hooks that open portals and lay glyphs.

#include <cstdint>
#include <vector>

namespace qel {

class Combat;

class UnitEffects {
public:
    static void install();
    // Canonical entries of the minion behaviours' own state (fists, snowfalls,
    // decoy tags), empty while no such behaviour exists.
    static std::vector<int64_t> hash_entries(const Combat& game);
};

}  // namespace qel
