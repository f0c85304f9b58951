#pragma once
// A zombie's breath: 20 quiet steps, then three rot bolts at ages 25, 30
// and 35 unless the minion is hurt after its 21st step.

#include "spells/StreamCarrier.h"

namespace qel {

class ZombieBreathBehavior : public StreamCarrier {
protected:
    int window(Projectile& p) override {
        (void)p;
        return 35;
    }
    int quiet_steps() const override { return 20; }
    void first_step(Projectile& p) override;
};

}  // namespace qel
