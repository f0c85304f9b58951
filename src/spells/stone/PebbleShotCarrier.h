#pragma once
// Streams ten pebbles over 50 steps.

#include "spells/StreamCarrier.h"

namespace qel {

class PebbleShotCarrier : public StreamCarrier {
public:
    // Only its pebbles show.
    PebbleShotCarrier() { hides_sprite = true; }

protected:
    int window(Projectile& p) override {
        (void)p;
        return 50;
    }
    int launch_sound() const override { return 88; }
};

}  // namespace qel
