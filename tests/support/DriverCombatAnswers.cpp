/*
 * Gives the combat side fixed, neutral answers, so a run depends on combat alone. The functions
 * here keep no state: the void ones do nothing, and the others return a constant or hand back an
 * argument, whatever was called before.
 */
#include "support/DriverCombatAnswers.h"

namespace qel {

// Nothing is soaked: 40 damage in is 40 damage out, whatever the unit, radius or spell.
int DriverCombatAnswers::_mount_soak(const UnitRef&, int damage, Point2, double, const Spell&) { return damage; }
int DriverCombatAnswers::_buff_count(int, const std::string&) const { return 0; }
bool DriverCombatAnswers::_seat_below_floor(int) const { return false; }

void DriverCombatAnswers::_smoke_turn_start(int) {}
bool DriverCombatAnswers::_smoke_hidden(const UnitRef&) { return false; }
void DriverCombatAnswers::_smoke_end_vanish(const UnitRef&) {}
void DriverCombatAnswers::_smoke_set_vanish(const UnitRef&, int) {}
bool DriverCombatAnswers::_smoke_hidden_from(const UnitRef&, const UnitRef&) { return false; }
void DriverCombatAnswers::_smoke_struck(const UnitRef&) {}
bool DriverCombatAnswers::_smoke_marked_by(const UnitRef&, const UnitRef&) { return false; }

void DriverCombatAnswers::_refresh_spell_bar(int) {}
void DriverCombatAnswers::_refund_charge(const Spell&) {}
void DriverCombatAnswers::_refund_charge_to(int, const Spell&) {}
void DriverCombatAnswers::_reset_spell_bars_except(const Spell&) {}

void DriverCombatAnswers::_spawn_secondary_projectiles(Point2, const Spell&, Point2) {}
// False tells the caller that no builder was started for the plan.
bool DriverCombatAnswers::_start_ring_builder(const RingPlan&) { return false; }

void DriverCombatAnswers::send_heal_orb(Point2, const UnitRef&) {}

}  // namespace qel
