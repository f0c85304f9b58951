#pragma once
// The match's pooled effect fields as the behaviours reach them: they hang
// under the match node that holds the shot container, and a match that
// offers none (headless runs) gives none, so the drawing is left out.

#include "combat/Projectile.h"
#include "presentation/FrostPuffField.h"
#include "presentation/LightningField.h"
#include "presentation/PuffField.h"

namespace qel {

struct EffectFields {
    static Node* game_node(const Projectile& p) {
        Node* container = p.parent();
        return container ? container->parent() : nullptr;
    }
    static PuffField* puffs(const Projectile& p) { return PuffField::of(game_node(p)); }
    static FrostPuffField* frost_puffs(const Projectile& p) { return FrostPuffField::of(game_node(p)); }
    static LightningField* lightning(const Projectile& p) { return LightningField::of(game_node(p)); }
};

}  // namespace qel
