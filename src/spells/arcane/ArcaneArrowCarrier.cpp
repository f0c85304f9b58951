/*
 * Adapts the stream to the caster: arcane form lengthens it, and buffs are applied to the record
 * at each launch.
 */
#include "spells/arcane/ArcaneArrowCarrier.h"

#include "combat/Projectile.h"
#include "spells/effects/Energiser.h"
#include "units/Player.h"

namespace qel {

int ArcaneArrowCarrier::window(Projectile& p) {
    const Player* caster = p.owner_player.alive() ? p.owner_player.player() : nullptr;
    // Asked every step, so a change of form alters a running stream.
    return caster && caster->arcane_form ? 50 : 20;
}

SpellPtr ArcaneArrowCarrier::child_record(Projectile& p) {
    return Energiser::boosted(_child, p.game_ref, p.owner_player);
}

}  // namespace qel
