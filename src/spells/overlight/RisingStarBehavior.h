#pragma once
// The rising star: bursts 1 to 4 send down 1, 2, 3 and 4 beams, 10 steps
// apart, drifting sideways; the fifth a single finale beam straight down;
// any later burst nothing, and the star ends.

#include "platform/scene/ObjectRef.h"
#include "spells/GlowSpot.h"
#include "spells/OverheadEmitter.h"

namespace qel {

class RisingStarBehavior : public OverheadEmitter {
public:
    static constexpr int BEAM_EVERY = 10;
    static constexpr int FINALE_BURST = 5;
    static constexpr double BEAM_Y = -480.0;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void begin_burst(int burst) override;
    void finish() override { _finished = true; }

    int burst() const { return _burst; }
    int to_spawn() const { return _to_spawn; }
    // The glow (drawing only) from the shot's step count.
    static double glow_radius(int64_t c) { return c < 128 ? 384.0 - c : 128.0 + c; }
    static double glow_intensity(int64_t c) { return c < 128 ? c + 64.0 : 320.0 - c; }

private:
    void _begin();
    void _beam(Projectile& p);
    void _update_glow(const Projectile& p);

    SpellPtr _finale_record;
    int _burst = 1;
    int _to_spawn = 0;
    bool _finale = false;
    int _counter = 0;
    bool _finished = false;
    ObjectRef<GlowSpot> _glow;
};

}  // namespace qel
