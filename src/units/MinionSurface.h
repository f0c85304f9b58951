#pragma once
// What the wendrel side and the familiars read and write of a summoned
// minion. The minion class implements it; the match hands these out for the
// length of one call.

#include "core/RidingUnit.h"
#include "core/UnitSurface.h"
#include "units/ShieldStack.h"

namespace qel {

class MinionSurface {
public:
    virtual ~MinionSurface() = default;
    virtual UnitSurface* unit_surface() = 0;
    virtual RidingUnit* riding() = 0;
    virtual int creature_hp() const = 0;
    virtual int creature_max_hp() const = 0;
    virtual int owner_player_index() const = 0;
    virtual int creature_type_id() const = 0;
    virtual bool is_undead() const = 0;
    virtual ShieldStack* shields() = 0;
    // Shield total recomputed and hp_changed(creature_hp, creature_max_hp) emitted.
    virtual void shields_changed() = 0;
};

}  // namespace qel
