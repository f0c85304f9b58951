#pragma once
// Smoke and night visibility over a match's combat: the units' tags (vanish,
// reveal) kept by unit id for the match, the marks on the units, the scene
// built from the seat and minion lists, and one call per combat smoke seam,
// so a combat subclass connects each seam with one line.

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
    std::function<bool()> night;                      // some night source exists
    std::function<std::vector<SmokeCloud>()> clouds;  // the live clouds

    SmokeScene scene() const;
    // The scene as the bots' books read it, built into `into` with its
    // buffers kept: while nothing can hide a unit (no night, cloud, vanish
    // or unrevealed wisp) every side sees every unit, so the marks, which
    // only ever uncover, are left unread.
    void book_scene(SmokeScene& into) const;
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
    // The sides, seats and units of the scene into `s` (its buffers kept),
    // with the units' marks when `marks`; the sky is the caller's.
    void _fill(SmokeScene& s, bool marks) const;

    // Marks live on the units themselves (the tag "smoke_mark"), where the
    // mark spell, its drawn sign and the state hash read them.
    struct Tags {
        int vanish_turns = 0;
        bool revealed = false;
    };
    Combat& _combat;
    std::map<uint64_t, Tags> _tags;
};

}  // namespace qel
