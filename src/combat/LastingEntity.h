#pragma once
// What the combat side needs of an entity that outlives the shot or cast that
// made it (clouds, fields, night, black holes): it lives among the shots in
// the projectile container, steps in the container's order on every frame
// step, joins the state hash while it is there and leaves at the frame's
// frees once it has ended. The entities themselves are built above combat;
// this is the narrow face the container, the sanctuary and the hash see.

#include <cstdint>
#include <vector>

#include "combat/Point2.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class UnitRef;

class LastingEntity : public Node2D {
public:
    using Node2D::Node2D;

    // One controller tick of game time (the entity's own clock runs inside).
    virtual void field_frame(double delta) = 0;
    // Ended: every hook returns at once, and the frame's frees remove it.
    virtual bool field_gone() const = 0;
    // Canonical entries of what the rules read.
    virtual void field_hash(std::vector<int64_t>& out) const = 0;
    // A live seat's turn start and a frozen frame's hold tick, for a
    // container outside the scene tree (inside it, the groups
    // "turn_start_listeners" and "hold_emitters" reach the entity instead).
    virtual void field_turn_start(int seat) { (void)seat; }
    virtual void field_hold_tick(double delta) { (void)delta; }
    // The unit a field that moves with its owner follows (the smoke view
    // fades it with that unit); none for a field that stays put.
    virtual const UnitRef* followed_unit() const { return nullptr; }
    // The sanctuary's cleanse: a field it may release or a cloud it may
    // dispel ends now; true when this call ended it.
    virtual bool sanctuary_release(Point2 centre, double reach_sq) {
        (void)centre;
        (void)reach_sq;
        return false;
    }
    virtual bool sanctuary_dispel(Point2 centre, double reach) {
        (void)centre;
        (void)reach;
        return false;
    }
};

}  // namespace qel
