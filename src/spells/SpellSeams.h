#pragma once
// Abilities of the match controller that the spell books ask for and that
// live elsewhere: the controller's combat side offers them by deriving from
// these; a controller that does not counts as the neutral answer (no orb is
// blocked, no charge comes back).

#include "combat/Point2.h"

namespace qel {

struct Spell;

// Whether a ring orb's footprint square holds land or a living unit's box.
class RingOrbTest {
public:
    virtual ~RingOrbTest() = default;
    virtual bool is_ring_orb_blocked(Point2 position, double footprint) const = 0;
};

// Gives one charge of a record back to the spell bar of the current seat.
class ChargeRefund {
public:
    virtual ~ChargeRefund() = default;
    virtual void refund_charge(const Spell& record) = 0;
};

}  // namespace qel
