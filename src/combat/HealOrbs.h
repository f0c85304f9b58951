#pragma once
// The orb a drain payout sends from the blast to the caster it heals. It
// only shows: the health is paid by the blast itself.

#include "combat/Point2.h"

namespace qel {

class UnitRef;

class HealOrbs {
public:
    virtual ~HealOrbs() = default;
    virtual void send_heal_orb(Point2 from, const UnitRef& to) = 0;
};

}  // namespace qel
