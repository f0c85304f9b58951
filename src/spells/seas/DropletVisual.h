#pragma once
// The small water droplet: drawn as a comet, braked twice as hard while it
// rises and dragged sideways while it falls, digging small craters while
// young, throwing a skid spray at every skid and bursting by its age with a
// radius-16 blast of its own. The big droplet is the same with the big
// switch on: no sideways drag, a splash at every bounce instead of young
// digging, and a radius-64 blast when it meets land while rising.
//
// A splash and a spray share one once-per-step slot, taken whether or not a
// picture is shown, so a headless peer throws the same sprays.

#include <cstdint>
#include <string_view>

#include "combat/ProjectileBehavior.h"
#include "spells/AgeMachine.h"

namespace qel {

class CometDraw;

class DropletVisual : public ProjectileBehavior {
public:
    static constexpr int YOUNG_DIG_AGE = 25;
    static constexpr double YOUNG_DIG_RADIUS = 16.0;
    static constexpr double TERMINAL_RADIUS = 16.0;
    static constexpr double RISING_RADIUS = 64.0;
    static constexpr double FALL_DRAG = 1.0 / 16.0;
    static constexpr double GRAVITY = 0.25;
    static constexpr std::string_view SPRAY_RECORD = "Spells/Book of Seas/Spells/droplet_skid_spray";

    DropletVisual() = default;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void on_bounce(Projectile& p, Point2 at) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

    int age() const { return _age.age; }
    void set_age(int age) { _age.age = age; }
    bool big() const { return _big; }
    CometDraw* comet() const { return _comet; }

protected:
    explicit DropletVisual(bool big) : _big(big) {}

private:
    void _own_blast(Projectile& p, double radius, Point2 at);
    void _skid_spray(Projectile& p, Point2 at);
    void _splash(Projectile& p, Point2 at);
    void _dig(Projectile& p, Point2 at);

    bool _big = false;
    AgeMachine _age;
    int64_t _last_fx_tick = -1;
    int64_t _last_dig_tick = -1;
    CometDraw* _comet = nullptr;
};

class BigDropletBehavior : public DropletVisual {
public:
    BigDropletBehavior() : DropletVisual(true) {}
};

// The comet drawing alone, smaller and fainter, for spray shots.
class SprayVisual : public ProjectileBehavior {
public:
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    CometDraw* comet() const { return _comet; }

private:
    CometDraw* _comet = nullptr;
};

}  // namespace qel
