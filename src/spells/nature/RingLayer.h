#pragma once
// What a thorn bomb's blast leaves: for 76 steps it tries one angle every 5
// steps from age 4, on one or more rings around the blast point, and plants
// a thorn mine wherever the ring point lies in solid ground. It rides on a
// world-object shot, so the FIRE phase waits for it and it stops while the
// match is held.

#include "combat/ProjectileBehavior.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;
class PixelTerrain;

class RingLayer : public ProjectileBehavior {
public:
    static constexpr int RING_FIRST = 4;
    static constexpr int RING_EVERY = 5;
    static constexpr int RING_ANGLES = 15;
    static constexpr double RING_RADIUS = 48.0;
    static constexpr double RING_SPACING = 16.0;
    static constexpr int LINGER_TICKS = 75;
    // Rings beyond this are clamped with a logged line (a hotfixed familiar
    // level cannot make the layer plant without bound).
    static constexpr int MAX_RINGS = 8;

    RingLayer(SpellPtr mine, SpellAsset picture, int rings);

    void tick(Projectile& p, double delta) override;

    int age() const { return _age; }
    int rings() const { return _rings; }
    const SpellAsset& picture() const { return _picture; }

private:
    void _plant(Projectile& p, Point2 at);

    SpellPtr _mine;
    SpellAsset _picture;
    int _rings = 1;
    int _age = 0;
};

}  // namespace qel
