#pragma once
// Streams burning globs for 60 steps and more with the caster's Harpy Flame
// familiar; each glob spares its caster for only 5 steps.

#include "spells/StreamCarrier.h"

namespace qel {

class NapalmLauncher : public StreamCarrier {
public:
    // Only its shots show.
    NapalmLauncher() { hides_sprite = true; }
    static constexpr double GLOB_GRACE = 5.0 / 50.0;

protected:
    int window(Projectile& p) override;
    Point2 spread(Combat& game) override;
    void dress(Projectile& child) override;

private:
    int _window = -1;
};

}  // namespace qel
