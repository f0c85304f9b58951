#pragma once
// Streams three sylph arrows at 12 px per step along the aim.

#include "spells/StreamCarrier.h"

namespace qel {

class SylphArrowCarrier : public StreamCarrier {
public:
    // Only its arrows show.
    SylphArrowCarrier() { hides_sprite = true; }

protected:
    int window(Projectile& p) override {
        (void)p;
        return 15;
    }
    void first_step(Projectile& p) override;
    bool copies_kills() const override { return false; }
    bool copies_homing() const override { return true; }
};

}  // namespace qel
