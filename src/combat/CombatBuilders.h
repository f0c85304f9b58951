#pragma once
// What a blast or a cast has built by the match around the combat side:
// the children an exploding shot scatters, the ring builder, and pictures
// snapped to the arena's palette.

#include <memory>

#include "combat/Point2.h"

namespace qel {

class Image;
struct RingPlan;
struct Spell;

class CombatBuilders {
public:
    virtual ~CombatBuilders() = default;
    // The children of an exploding shot whose record scatters some.
    virtual void _spawn_secondary_projectiles(Point2 explosion_pos, const Spell& spell, Point2 parent_velocity) = 0;
    // The ring builder, started with its plan; false when there is none.
    virtual bool _start_ring_builder(const RingPlan& plan) = 0;
    // The arena's palette applied to a picture; the picture itself without a map.
    virtual std::shared_ptr<const Image> _quantize_to_palette(std::shared_ptr<const Image> picture) = 0;
};

}  // namespace qel
