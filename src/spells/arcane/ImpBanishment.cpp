/*
 * Kills the casting imp and works through the results at its feet in order: explosion picture,
 * digging, falls, removal.
 */
#include "spells/arcane/ImpBanishment.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/PixelMover.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

void ImpBanishment::effect(Projectile& p) {
    Combat* g = p.game_ref;
    Creature* imp = p.owner_player.creature();
    if (!g || !imp || imp->is_being_freed() || imp->creature_hp <= 0) return;
    const Point2 feet{imp->position.x, imp->position.y + imp->creature_size() / 2.0};
    // Zero health also makes a second call stop at the check above.
    imp->creature_hp = 0;
    if (p.spell && p.spell->explosion_sprite_sheet) g->_spawn_explosion_at(feet, *p.spell, true);
    g->_dig_circle(feet, DIG);
    // Falls are checked only after the digging, when the ground is already gone.
    for (Player* w : g->players())
        if (w && !w->is_being_freed() && w->mover) w->mover->check_should_fall();
    for (Creature* c : g->creatures())
        if (c && !c->is_being_freed() && c->mover) c->mover->check_should_fall();
    g->_remove_dead_creatures({imp});
}

}  // namespace qel
