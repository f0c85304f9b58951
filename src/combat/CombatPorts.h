#pragma once
// Everything the combat side needs answered by the program around it,
// grouped by who answers: the match's rules, its smoke rules, the spell bars
// and HUD, the builders, the heal orbs' view, the looks, sounds and recording,
// and the tally. Given to the combat side when it is made; every one must be
// answered.

#include "combat/CombatBuilders.h"
#include "combat/CombatRules.h"
#include "combat/CombatSmoke.h"
#include "combat/CombatSpellBars.h"
#include "combat/CombatTally.h"
#include "combat/CombatViews.h"
#include "combat/HealOrbs.h"

namespace qel {

struct CombatPorts {
    CombatRules& rules;
    CombatSmoke& smoke;
    CombatSpellBars& spell_bars;
    CombatBuilders& builders;
    HealOrbs& heal_orbs;
    CombatViews& views;
    CombatTally& tally;
};

}  // namespace qel
