#pragma once
// World objects that hold the FIRE phase (ring layers and the like) ride on a
// plain shot of their own: it sits in the match's live shots, steps at 50 Hz
// from the controller's 1/60 s ticks (so it stops while the match is held),
// moves only as its behaviour says, reports no overlaps and makes no blast.

#include <memory>

#include "combat/Point2.h"
#include "combat/UnitRef.h"

namespace qel {

class Combat;
class PixelTerrain;
class Projectile;
class ProjectileBehavior;

class WorldObject {
public:
    // The carrying shot, registered in the live shots; null without a game.
    static Projectile* launch(Combat* game, Point2 at, std::unique_ptr<ProjectileBehavior> behaviour, UnitRef owner,
                              PixelTerrain* map);
};

}  // namespace qel
