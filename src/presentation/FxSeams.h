#pragma once
// What the effects need of the match and of a projectile, and no more. The
// match controller offers FxMatch (its projectile container holds the pooled
// fields); the combat projectiles offer FxProjectile to the effect
// behaviours (light glow, shock bomb explosion) and to the frost melt.
#include "platform/gfx/Vector2.h"

namespace qel {

class Node;
class Node2D;
struct Spell;

class FxMatch {
public:
    virtual ~FxMatch() = default;
    // The match's projectile container; null before it exists.
    virtual Node* projectile_container() const = 0;
};

class FxProjectile {
public:
    virtual ~FxProjectile() = default;
    // The projectile node (glows of bolt and pulse mode ride on it).
    virtual Node2D* fx_node() = 0;
    // The match (the current screen) for the pooled fields; may be null.
    virtual Node* fx_game() const = 0;
    virtual Vector2 fx_position() const = 0;     // world pixels
    virtual Vector2 fx_velocity() const = 0;     // pixels per 50 Hz step
    virtual bool fx_exploded() const = 0;
    virtual int fx_ticks() const = 0;            // the projectile's tick count
    virtual const Spell* fx_spell() const = 0;
    // Ends the shot quietly: marked exploded and freed, no blast.
    virtual void fx_end_quietly() = 0;
};

}  // namespace qel
