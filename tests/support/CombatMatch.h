#pragma once
// The headless match driver with combat: the minions' driver plus the
// combat side (shots, blasts, the damage pipeline). A tick runs the
// controller's tick, then every shot's frame step, then the damage piles'
// ageing. The combat tests, the determinism probe and the benchmarks run on
// it.

#include <memory>
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatHost.h"
#include "support/DriverCombatAnswers.h"
#include "combat/MatchRules.h"
#include "support/MinionMatch.h"

namespace qel {

class CombatMatch : public MinionMatch, public CombatHost {
public:
    CombatMatch(std::shared_ptr<Image> picture, int64_t seed, MatchRules rules);
    ~CombatMatch() override;

    void tick(const nlohmann::json& sample);
    // The combat side; made by the constructor, or handed in by a test that
    // records the neighbours' calls.
    Combat& combat() { return *_combat; }
    void set_combat(std::unique_ptr<Combat> c);

    // --- CombatHost -------------------------------------------------------------
    UnitMatch& unit_match() override { return *this; }
    MinionHost& minion_host() override { return *this; }
    const std::vector<Creature*>& creature_list() const override { return creatures(); }
    const MatchRules& rules() const override { return _rules; }
    void remove_creature(Creature& c) override { MinionMatch::remove_creature(&c); }
    void start_resolve() override;
    void start_resolve_non_terminal() override;
    Creature* selected_creature() const override { return selected(); }
    void select_creature(Creature* c) override { select(c); }
    // MinionHost: a summon's behaviour comes from the combat side.
    void attach_creature_behavior(Creature& c, const Spell& spell) override {
        if (_combat) _combat->_attach_creature_behavior(c, spell);
    }

    int resolves = 0;
    // What the combat side asks of the match around it, answered by the
    // driver; made before the combat side that holds them.
    DriverCombatAnswers answers;

private:
    MatchRules _rules;
    std::unique_ptr<Combat> _combat;
};

}  // namespace qel
