#pragma once
// A column of light from the top of the sky: the ray's point sinks straight
// down (at most 32 px a step) until it rests on land or a unit, the beam
// brightens for 118 steps and fades over the last ten, sparks rain along it,
// and at age 128 it bursts through the host's explosion. Its age is the
// host's step count. Sparks use a private generator, never the shared one.

#include "combat/ProjectileBehavior.h"
#include "core/UnitMask.h"
#include "platform/det/Pcg32.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class SkyBeam;
class SkySparks;

class SkyRayBehavior : public ProjectileBehavior {
public:
    static constexpr double BEAM_TOP = -480.0;
    static constexpr int MAX_DESCENT = 32;
    static constexpr int BURST_AGE = 128;
    static constexpr int FADE_AGE = 118;
    static constexpr int SPARK_CHANCE = 128;
    static constexpr double SPARK_SPREAD = 48.0;

    SkyRayBehavior();
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    bool on_unit_contact(Projectile& p, const UnitRef& unit) override {
        (void)p;
        (void)unit;
        return true;
    }

    // 2 x brightness: 236 at age 118, 0 at 128.
    static double intensity(int64_t age);
    double beam_intensity() const { return _intensity; }
    SkyBeam* beam() const { return _beam; }
    SkySparks* sparks() const { return _sparks.get(); }

private:
    bool _meets(Projectile& p, const UnitMask::Bodies& bodies, double x, double ny) const;

    double _intensity = 0.0;
    Pcg32 _spark_random;
    SkyBeam* _beam = nullptr;
    ObjectRef<SkySparks> _sparks;
};

}  // namespace qel
