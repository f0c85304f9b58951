#pragma once
// The contract of every deflection entity the match keeps in
// `active_deflectors`: the standard DeflectionShield, and scripted entities
// that records name through `deflection_entity_script` (made by
// BehaviorRegistry, kind DEFLECTION). The match sets an entity up once,
// places a non-following one, wakes it at its owner's turn openings, steps
// it once per match tick, and drops it from the list once it has expired.

#include <cstdint>
#include <vector>

#include "combat/Point2.h"
#include "core/Spell.h"
#include "core/SpellBehavior.h"

namespace qel {

class Combat;
class UnitRef;

class DeflectionEntity : public SpellBehavior {
public:
    virtual void setup(const SpellPtr& spell, const UnitRef& owner, int owner_index, Combat& game) = 0;
    // A scripted entity is given the position only (radius 0).
    virtual void deploy_on_terrain(Point2 pos, int terrain_destroy_radius) = 0;
    virtual void tick_turn() = 0;
    // One match tick of game time (1/60 s); entities keep their own 50 Hz clock.
    virtual void frame_step(double delta) = 0;
    // Whether the sanctuary leaves this entity standing (a wall of flame).
    virtual bool spared_by_sanctuary() const { return false; }
    virtual void _expire() { expired = true; }
    // Canonical state for the full state hash.
    virtual void hash_into(std::vector<int64_t>& out) const { (void)out; }
    // The unit it stands on while it follows its owner (the smoke view fades it with that unit); none by default.
    virtual const UnitRef* followed_unit() const { return nullptr; }

    int owner_index = -1;
    bool expired = false;
    bool follows_owner = true;
    bool deflection_active = true;
    Point2 position;
};

}  // namespace qel
