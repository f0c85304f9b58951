#pragma once
// Streams ten pebbles over 50 steps.

#include "spells/StreamCarrier.h"

namespace qel {

class PebbleShotCarrier : public StreamCarrier {
protected:
    int window(Projectile& p) override {
        (void)p;
        return 50;
    }
};

}  // namespace qel
