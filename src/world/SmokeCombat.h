#pragma once
// Smoke and night visibility over a match's combat: the units' tags (vanish,
// mark, reveal) kept by unit id for the match, the scene built from the seat
// and minion lists, and one call per combat smoke seam, so a combat subclass
// connects each seam with one line.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "combat/UnitRef.h"
#include "world/SmokeRules.h"

namespace qel {

class Combat;

class SmokeCombat {
public:
    explicit SmokeCombat(Combat& combat) : _combat(combat) {}

    // Sides and the sky of the match, set by the controller.
    bool team_mode = false;
    std::vector<int> teams;
    std::function<bool()> night;                       // some night source exists
    std::function<std::vector<SmokeCloud>()> clouds;   // the live clouds
    // Where a match sets neither, what the spell fields install for every
    // match: its live clouds in container order, and whether night has fallen.
    static inline std::function<std::vector<SmokeCloud>(Combat&)> match_clouds;
    static inline std::function<bool(Combat&)> match_night;

    SmokeScene scene() const;
    // The unit's place in scene().units, -1 when it is not in the match.
    int index_of(const SmokeScene& s, const UnitRef& u) const;

    // --- the combat seams ----------------------------------------------------
    bool hidden(const UnitRef& unit) const;
    void end_vanish(const UnitRef& unit);
    bool hidden_from(const UnitRef& caster, const UnitRef& unit) const;
    void struck(const UnitRef& caster);
    bool marked_by(const UnitRef& unit, const UnitRef& caster) const;

    // --- tags ----------------------------------------------------------------
    void set_vanish(const UnitRef& unit, int turns);
    void mark(const UnitRef& unit, int seat, int turns);
    void turn_start(int seat);

private:
    struct Tags {
        int vanish_turns = 0;
        bool revealed = false;
        bool marked = false;
        int mark_seat = -1;
        int mark_turns = 0;
    };
    Combat& _combat;
    std::map<uint64_t, Tags> _tags;
};

}  // namespace qel
