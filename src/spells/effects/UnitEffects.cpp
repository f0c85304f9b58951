/*
 * Connects unit behaviours to the engine by name and by callback. install fills the behaviour
 * registry, while add_rules gives one match's rules the functions that start portals, rings and
 * glyphs, release vines and report state for hashing. The hash function reads the creature and
 * shot lists in order and writes plain integers, so equal states must list their units in the same
 * order.
 */
#include "spells/effects/UnitEffects.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/MatchRules.h"
#include "combat/Projectile.h"
#include "core/BehaviorRegistry.h"
#include "spells/arcane/ArcaneGlyph.h"
#include "spells/arcane/ArcanePortal.h"
#include "spells/arcane/GlyphRing.h"
#include "spells/cogs/SteamDragonBehavior.h"
#include "spells/frost/FrostGiantBehavior.h"
#include "spells/nature/ElfVolley.h"
#include "spells/nature/Vine.h"
#include "spells/seas/BrineGoblinBehavior.h"
#include "spells/seas/WaterCreatures.h"
#include "spells/smoke/AssassinBehavior.h"
#include "spells/smoke/DecoyBehavior.h"
#include "units/Creature.h"

namespace qel {

namespace {

// The lambda makes a new T for each request, so minions do not share behaviour state.
template <class T>
void minion(const char* name) {
    BehaviorRegistry::add(BehaviorKind::MINION, name, [] { return std::make_unique<T>(); });
}

}  // namespace

void UnitEffects::install() {
    minion<SteamDragonBehavior>("steam_dragon_behavior");
    minion<FrostGiantBehavior>("frost_giant_behavior");
    minion<BrineGoblinBehavior>("brine_goblin_behavior");
    minion<AssassinBehavior>("assassin_behavior");
    minion<ElfBehavior>("elf_behavior");
    minion<WaterTrollFist>("water_troll_fist");
    minion<DecoyBehavior>("decoy_behavior");
}

// The callbacks capture nothing and receive the match as an argument, so they hold no pointer that
// could outlive it.
void UnitEffects::add_rules(MatchRules& rules) {
    rules.portal_open = [](Combat& game, const UnitRef& caster, Point2 target) {
        if (caster.alive()) ArcanePortal::cast(game, caster, target);
    };
    rules.glyph_ring_start = [](Combat& game, const UnitRef& caster) {
        if (caster.alive()) GlyphRing::cast(game, caster);
    };
    rules.glyph_place = [](Combat& game, const UnitRef& caster, Point2 at) { ArcaneGlyph::place(game, caster, at); };
    rules.add_combat_hash(HASH_NAME, &UnitEffects::hash_entries);
    rules.vine_release = [](Combat& game, const UnitRef& unit) {
        // A unit that no vine holds gives null, and the release does nothing.
        if (Vine* vine = Vine::of(game, unit)) vine->_release();
    };
}

// Each group begins with the creature's key, followed by a marker and its values: 1 for a frost
// giant, 2 for a fist, 3 for a decoy tag. A decoy at index 2 with tag value 5 adds
// CREATURE_HASH_BASE + 2, 3, 5. Changing a marker or the order changes the hash.
std::vector<int64_t> UnitEffects::hash_entries(const Combat& game) {
    std::vector<int64_t> out;
    const std::vector<Creature*>& creatures = game.creatures();
    for (size_t i = 0; i < creatures.size(); ++i) {
        const Creature* c = creatures[i];
        // A null entry adds nothing but still uses up its index, so later keys do not shift.
        if (!c) continue;
        const Node* n = c->find_child(MinionBehavior::NODE_NAME);
        std::vector<int64_t> own;
        if (const auto* g = dynamic_cast<const FrostGiantBehavior*>(n)) {
            own.push_back(1);
            g->hash(own);
        } else if (const auto* f = dynamic_cast<const WaterTrollFist*>(n)) {
            own.push_back(2);
            f->hash(own);
        }
        if (c->has_tag(DecoyBehavior::TAG))
            own.insert(own.end(), {3, c->get_tag(DecoyBehavior::TAG, -1).get<int64_t>()});
        // Creatures without such state leave no key behind.
        if (own.empty()) continue;
        // The unit's hash key (Combat::hash_key) is its place in the list.
        out.push_back(Combat::CREATURE_HASH_BASE + static_cast<int64_t>(i));
        out.insert(out.end(), own.begin(), own.end());
    }
    // Shots a portal carried, by their place among the shots.
    const std::vector<Projectile*> shots = game.shots();
    // Marker 4 is followed by the shot's index, again counting null entries.
    for (size_t i = 0; i < shots.size(); ++i)
        if (shots[i] && shots[i]->has_tag("through_portal")) out.insert(out.end(), {4, static_cast<int64_t>(i)});
    return out;
}

}  // namespace qel
