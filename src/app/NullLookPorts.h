#pragma once
// The named null objects of the combat, unit and look ports: neutral answers
// the root binds where the shipped program has no real answer yet. Each one
// says why through its marker and carries the title of the work that binds
// the real answer (the port table test lists those).

#include <memory>

#include "app/NullPorts.h"
#include "combat/HealOrbs.h"

namespace qel {

// No orb flies from a drain payout to the caster it heals; the blast pays
// the health itself, so only the look is missing.
class NullHealOrbs final : public HealOrbs, public NullPortMarker {
public:
    void send_heal_orb(Point2 from, const UnitRef& to) override {
        (void)from;
        (void)to;
    }
    NullPortNote null_port() const override {
        return {"NullHealOrbs", "no view draws a drain payout's heal orb yet; the heal itself is paid",
                KnownGaps::LOOKS_WHOLE};
    }
};

class NullLookPorts {
public:
    // Stateless, shared by every match of the process.
    static const std::shared_ptr<NullHealOrbs>& no_heal_orbs() {
        static const std::shared_ptr<NullHealOrbs> none = std::make_shared<NullHealOrbs>();
        return none;
    }
    static HealOrbs& heal_orbs() { return *no_heal_orbs(); }
};

}  // namespace qel
