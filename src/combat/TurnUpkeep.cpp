/*
 * Applies a seat's turn-start changes, first to its player if the match has one, then to its
 * minions in three passes. Each pass builds its own list of weak handles and resolves every handle
 * just before use, so a creature freed by an earlier step reads as null and is skipped.
 */
#include "combat/TurnUpkeep.h"

#include <algorithm>
#include <vector>

#include "combat/Combat.h"
#include "platform/scene/ObjectRef.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// The seat's minions as handles, in list order: a step may free one.
std::vector<ObjectRef<Creature>> minions_of(Combat& combat, int seat) {
    std::vector<ObjectRef<Creature>> out;
    for (Creature* c : combat.creatures())
        if (c && !c->is_being_freed() && c->owner_player_index == seat) out.emplace_back(c);
    return out;
}

}  // namespace

void TurnUpkeep::_turn_start_upkeep(Combat& combat, int seat) {
    if (Player* w = combat.match().player(seat)) {
        if (w->transform_regen_per_turn > 0) w->heal(w->transform_regen_per_turn);
        combat._smoke_turn_start(seat);
        if (w->void_faded) {
            w->void_faded = false;
            w->tint = w->void_form ? Player::VOID_FORM_TINT : Color{1.0f, 1.0f, 1.0f};
        }
        // A count of 1 drops to 0 here, and the last check in this block then clears tethered_to
        // in the same call.
        if (w->tether_turns > 0) --w->tether_turns;
        if (w->sanctuary_turns_left > 0) {
            --w->sanctuary_turns_left;
            if (w->sanctuary_turns_left == 0) w->sanctuary_ring_shown = false;
        }
        if (w->tether_turns <= 0) w->tethered_to = 0;
    }
    // Decay runs before regeneration, so a minion that decay brings to 0 fails the creature_hp
    // test there and is not healed back.
    _tick_creature_decay(combat, seat);
    _tick_undead_rot(combat, seat);
    _tick_creature_regen(combat, seat);
}

void TurnUpkeep::_tick_creature_decay(Combat& combat, int seat) {
    for (const auto& ref : minions_of(combat, seat)) {
        Creature* c = ref.get();
        if (c && c->decay_per_turn > 0 && c->creature_hp > 0) c->take_damage(c->decay_per_turn);
    }
}

void TurnUpkeep::_tick_undead_rot(Combat& combat, int seat) {
    if (Player* w = combat.match().player(seat)) w->tick_undead_rot();
    for (const auto& ref : minions_of(combat, seat))
        if (Creature* c = ref.get()) c->tick_undead_rot();
}

void TurnUpkeep::_tick_creature_regen(Combat& combat, int seat) {
    for (const auto& ref : minions_of(combat, seat)) {
        Creature* c = ref.get();
        if (!c || !c->summon_spell || c->summon_spell->creature_regen_per_turn <= 0 || c->creature_hp <= 0) continue;
        const Spell& s = *c->summon_spell;
        // Testing the cap first keeps hp that is already above it from being pulled down by the
        // min. With a cap of 20 and 5 per turn, 18 becomes 20, while 25 stays 25 and emits
        // nothing.
        if (c->creature_hp < s.creature_regen_cap) {
            c->creature_hp = std::min(c->creature_hp + s.creature_regen_per_turn, s.creature_regen_cap);
            c->hp_changed.emit(c->creature_hp, c->creature_max_hp);
        }
    }
}

}  // namespace qel
