#pragma once
// A still, harmless splash left where a droplet skidded: it reports no
// overlaps, holds still and removes its shot on its 33rd step, with no blast.

#include "combat/ProjectileBehavior.h"

namespace qel {

class SplashView;

class DropletSkidSplash : public ProjectileBehavior {
public:
    static constexpr int TICKS_A_FRAME = 4;
    static constexpr int FRAMES = 8;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    SplashView* view() const { return _view; }

private:
    int _steps = 0;
    int _life = 0;
    SplashView* _view = nullptr;
};

}  // namespace qel
