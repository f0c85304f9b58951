#pragma once
// A thorn mine: it sits in solid ground (its record owns its movement, so it
// stays where it was planted) and goes off at the first step after arming on
// which the pixel under it is neither solid nor inside a unit. Members of
// "thorn_mines" are dug out by the wrath of nature.

#include "combat/ProjectileBehavior.h"

namespace qel {

class ThornMineBehavior : public ProjectileBehavior {
public:
    static constexpr const char* GROUP = "thorn_mines";

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    bool armed() const { return _armed; }

private:
    bool _held(Projectile& p) const;
    bool _armed = false;
};

}  // namespace qel
