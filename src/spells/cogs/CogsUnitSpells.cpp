/*
 * Recall, Redo and the familiar charge act through a single effect call, the bell acts when its
 * shot explodes, and Blast from the Past works through setup and tick. Recall and the bell hand
 * the actual move to RecallTeleport. When a needed unit, device or game is absent, those effects
 * end without acting.
 */
#include "spells/cogs/CogsUnitSpells.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "spells/cogs/RecallTeleport.h"
#include "spells/effects/MatchUnits.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

void Recall::effect(Projectile& p) {
    Combat* g = p.game_ref;
    Creature* device = p.owner_player.creature();
    if (!g || !device || device->is_being_freed()) return;
    const int seat = device->owner_player_index;
    Player* w = MatchUnits::wendrel(*g, seat);
    if (!w) return;
    // Asked before the teleport, because moving the wendrel could change the answer.
    if (g->_seat_below_floor(seat)) g->_cast_spends_turn();
    RecallTeleport::teleport_onto(*g, UnitRef(w), *device);
}

void Redo::effect(Projectile& p) {
    Combat* g = p.game_ref;
    if (!g) return;
    g->seat_tables.clear_cooldowns();
    if (p.spell) g->_reset_spell_bars_except(*p.spell);
}

void FamiliarCharge::effect(Projectile& p) {
    Combat* g = p.game_ref;
    Player* w = p.owner_player.player();
    if (!g || !w || w->is_being_freed()) return;
    if (Familiars* f = g->match().familiars()) f->do_charge(*w);
}

void CallingBell::on_explode(Projectile& p, Point2 position, double radius) {
    (void)position;
    (void)radius;
    Combat* g = p.game_ref;
    const UnitRef hit = p.direct_hit_player;
    if (!g || !hit.alive()) return;
    // Creatures of the exempt types stay where they are; the check applies to creatures only, so a
    // wendrel is always eligible.
    if (const Creature* c = hit.creature())
        for (int exempt : EXEMPT)
            if (c->creature_type_id == exempt) return;
    Creature* device = RecallTeleport::first_device(*g);
    if (!device) return;
    RecallTeleport::teleport_onto(*g, hit, *device);
}

int BlastFromThePast::seat_of(const Projectile& p) {
    if (const Player* w = p.owner_player.player()) return w->player_index();
    if (const Creature* c = p.owner_player.creature()) return c->owner_player_index;
    return -1;
}

// An earlier live shot of the same seat cancels this one and refunds its charge. The cancelled
// shot returns before joining the group or filling _real, so it blocks no later shot and tick has
// nothing to restore.
void BlastFromThePast::setup(Projectile& p) {
    Combat* g = p.game_ref ? p.game_ref : p._find_game_node();
    const int seat = seat_of(p);
    if (g) {
        for (Projectile* other : g->shots()) {
            if (other == &p || other->due_free() || other->has_exploded || !other->is_in_group(GROUP)) continue;
            if (seat_of(*other) != seat) continue;
            p.has_exploded = true;
            if (p.spell) g->_refund_charge_to(seat, *p.spell);
            p.remove_silently();
            return;
        }
    }
    p.add_to_group(GROUP);
    _real = p.spell;
    if (_real) {
        // Damage is zeroed on a copy while _real keeps the full record, which tick puts back once
        // tick_count reaches 1.
        auto harmless = std::make_shared<Spell>(*_real);
        harmless->damage_min = 0;
        harmless->damage_max = 0;
        p.spell = harmless;
    }
}

void BlastFromThePast::tick(Projectile& p, double delta) {
    (void)delta;
    if (_real && p.tick_count >= 1) {
        p.spell = _real;
        _real = nullptr;
    }
}

}  // namespace qel
