/*
 * Keeps a shot motionless under a splash picture and counts frames until it is removed.
 */
#include "spells/seas/DropletSkidSplash.h"

#include <memory>

#include "combat/Projectile.h"
#include "spells/seas/SplashView.h"

namespace qel {

void DropletSkidSplash::setup(Projectile& p) {
    p.monitoring = false;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    auto view = std::make_unique<SplashView>();
    view->set_position(Vector2{static_cast<float>(p.position.x), static_cast<float>(p.position.y)});
    _view = p.add(std::move(view));
}

void DropletSkidSplash::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    // The first frame change comes on step 5, as the test is "greater than", and then every 4
    // steps: _life is 2 on step 9 and reaches 8 on step 33.
    if (++_steps > TICKS_A_FRAME) {
        _steps -= TICKS_A_FRAME;
        ++_life;
    }
    if (_life >= FRAMES) p.remove_silently();
}

}  // namespace qel
