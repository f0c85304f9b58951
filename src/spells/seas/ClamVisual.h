#pragma once
// A clam swaps its picture between falling and rising, and once older than
// 100 steps turns every bounce into a straight hop that bites a crater. The
// picture swap changes the drawing only, never the footprint.

#include <cstdint>

#include "combat/ProjectileBehavior.h"
#include "core/SpellValues.h"

namespace qel {

class ClamVisual : public ProjectileBehavior {
public:
    static constexpr int HOP_AFTER_AGE = 100;
    static constexpr double HOP_SPEED = 4.0;
    static constexpr double HOP_DIG_RADIUS = 21.0;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void on_bounce(Projectile& p, Point2 at) override;

    // The picture shown now (the falling one at first; empty without both).
    const SpellAsset& shown() const { return _rising_shown ? _rising : _falling; }

private:
    SpellAsset _falling;
    SpellAsset _rising;
    bool _rising_shown = false;
    int64_t _last_hop_tick = -1;
};

}  // namespace qel
