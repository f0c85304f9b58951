/*
 * Fills a match's rule hooks with function pointers, some straight to FlameForm and some through
 * small adapters that fit the hook's arguments. The adapters hold no state of their own, so
 * whatever the form remembers lives behind the FlameForm calls. add_rules changes just the table
 * it is given, while install adds to the shared behaviour registry.
 */
#include "forms/FormsInstall.h"

#include "combat/Combat.h"
#include "combat/MatchRules.h"
#include "combat/Projectile.h"
#include "core/BehaviorRegistry.h"
#include "forms/FlameForm.h"
#include "forms/FlameShieldEntity.h"
#include "forms/FlameWallEntity.h"
#include "forms/HarpyFlame.h"
#include "match/Game.h"
#include "match/MatchCombat.h"

namespace qel {

namespace {

SpellPtr harpy_boost(Combat& game, const Spell& spell, const UnitRef& owner) {
    return HarpyFlame::boosted(spell, &game, owner);
}

void blast_extras(Combat& game, const Spell& spell, Point2 at, const UnitRef& owner, Projectile& shot) {
    FlameForm::magma_napalm(game, spell, at, owner);
    FlameForm::rain_napalm(game, shot, at);
}

// Not a pure question: an immune unit goes through napalm_heal with the hit's damage before true
// is returned, so asking twice for one hit would run that step twice.
bool fire_immune(Combat&, const UnitRef& unit, const Spell& spell, int damage) {
    if (!FlameForm::immune(unit, &spell)) return false;
    FlameForm::napalm_heal(unit, &spell, damage);
    return true;
}

// With no MatchCombat to be had, the amount comes back whole: 40 stays 40.
int split(Game& game, int seat, int amount) {
    MatchCombat* mc = FlameForm::combat_of(game);
    return mc ? FlameForm::split_with_dragon(mc->combat(), seat, amount) : amount;
}

std::optional<nlohmann::json> look() { return FlameForm::LOOK(); }

}  // namespace

void FormsInstall::add_rules(MatchRules& rules) {
    rules.harpy_boost = &harpy_boost;
    rules.blast_extras = &blast_extras;
    rules.fire_immune = &fire_immune;
    rules.form_apply = &FlameForm::apply;
    rules.form_due = &FlameForm::due;
    rules.form_map_rain = &FlameForm::map_rain;
    rules.form_split = &split;
    rules.form_on_summoned = &FlameForm::on_summoned;
    rules.form_look = &look;
    rules.add_match_hash(HASH_NAME, &FlameForm::state_entries);
}

void FormsInstall::install() {
    // The check lets install run again without adding an entry twice; one already registered under
    // the name is kept.
    if (!BehaviorRegistry::has(BehaviorKind::DEFLECTION, FlameShieldEntity::NAME))
        BehaviorRegistry::add(BehaviorKind::DEFLECTION, FlameShieldEntity::NAME,
                              [] { return std::make_unique<FlameShieldEntity>(); });
    if (!BehaviorRegistry::has(BehaviorKind::DEFLECTION, FlameWallEntity::NAME))
        BehaviorRegistry::add(BehaviorKind::DEFLECTION, FlameWallEntity::NAME,
                              [] { return std::make_unique<FlameWallEntity>(); });
}

}  // namespace qel
