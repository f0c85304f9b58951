#pragma once
// Rains the arcane arrows of its record, each strengthened by the caster's
// energiser buffs, for 20 steps (50 in arcane form) from `start_age`.

#include "spells/StreamCarrier.h"

namespace qel {

class ArcaneArrowCarrier : public StreamCarrier {
public:
    // Only its shots show.
    ArcaneArrowCarrier() { hides_sprite = true; }
    // Set by a launcher after set-up, before the first step; may be negative.
    int start_age = 0;

protected:
    int window(Projectile& p) override;
    int first_age() const override { return start_age; }
    int spread_half() const override { return 32; }
    SpellPtr child_record(Projectile& p) override;
    bool copies_homing() const override { return true; }
};

}  // namespace qel
