#pragma once
// Streams twelve salt bolts from just outside its caster's body.

#include "spells/StreamCarrier.h"

namespace qel {

class BrineBoltBehavior : public StreamCarrier {
protected:
    int window(Projectile& p) override {
        (void)p;
        return 60;
    }
    void first_step(Projectile& p) override;
    int launch_sound() const override { return 166; }
};

}  // namespace qel
