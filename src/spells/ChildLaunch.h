#pragma once
// The one routine behaviours throw child shots with: make the child under the
// match's shot container at a point, launch it from its record, then set its
// velocity (pixels per step), its game, optionally the caster's kill count,
// and register it the way the thrower says.

#include <string_view>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;
class PixelTerrain;
class Projectile;

class ChildLaunch {
public:
    enum class Register {
        ANNOUNCE,        // through the parent's child_projectile_spawned
        SELF,            // exploded connected, into active_projectiles
        SELF_AND_MINES,  // the same plus became_mine
    };

    struct Child {
        SpellPtr record;
        Point2 at;
        Point2 velocity;
        Point2 direction{1.0, 0.0};
        double power = 1.0;
        UnitRef owner;
        PixelTerrain* map = nullptr;
        int caster_kill_count = 0;
    };

    // The child, or null without a game or a record, or past the live-shot
    // cap. ANNOUNCE needs the parent; without one the child is not registered.
    static Projectile* launch(Combat* game, const Child& child, Register how, Projectile* parent = nullptr);

    // A record named by a behaviour, or null (logged once per name).
    static SpellPtr record(std::string_view path);
};

}  // namespace qel
