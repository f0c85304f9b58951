/*
 * Runs the base driver's tick and then the combat steps, with rain processed only while its flag
 * is up. Both resolve starters arm the same settle timer; the flag they leave tells a turn that
 * ends from one that goes on.
 */
#include "support/CombatMatch.h"

namespace qel {

CombatMatch::CombatMatch(std::shared_ptr<Image> picture, int64_t seed, MatchRules rules)
    : MinionMatch(std::move(picture), seed),
      _rules(std::move(rules)),
      _combat(std::make_unique<Combat>(*this, answers.ports())) {}

CombatMatch::~CombatMatch() = default;

void CombatMatch::set_combat(std::unique_ptr<Combat> c) {
    // A null argument keeps the current combat side, since tick needs one.
    if (c) _combat = std::move(c);
}

void CombatMatch::tick(const nlohmann::json& sample) {
    MinionMatch::tick(sample);
    if (_combat->persistent._rain_active) _combat->persistent._process_rain(TICK_DELTA);
    _combat->frame_step();
    _combat->_tick_damage_piles();
    _combat->lasting_tick_rules(TICK_DELTA);
}

void CombatMatch::start_resolve() {
    ++resolves;
    phase = TurnPhase::RESOLVE;
    resolve_timer = RESOLVE_SETTLE;
    non_terminal_resolve = false;
}

void CombatMatch::start_resolve_non_terminal() {
    ++resolves;
    non_terminal_resolve = true;
    phase = TurnPhase::RESOLVE;
    resolve_timer = RESOLVE_SETTLE;
}

}  // namespace qel
