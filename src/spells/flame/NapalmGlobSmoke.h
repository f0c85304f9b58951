#pragma once
// A napalm glob: it brakes sideways and puffs while flying, bounces at a
// landing with its own damping (digging once if it skids while young),
// plants as a mine on its first slow landing from age 50, and as a mine sags
// when its ground is dug away, goes out when buried or near the water, and
// bursts on any unit that touches it.
//
// The firewalk glob is the same mine, planted by the host's landing rules;
// a unit in flame form holds it up instead of setting it off.
//
// Puffs are drawing only: their counter and the fire cycle's jitter come
// from a private generator, never the shared sequence.

#include <cstdint>

#include "combat/ProjectileBehavior.h"
#include "platform/det/Pcg32.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class NapalmGlobSmoke : public ProjectileBehavior {
public:
    static constexpr int FIRE_EVERY = 64;
    // A smoke puff shows after four frame advances.
    static constexpr int SMOKE_FIRST_FRAME = -4;
    static constexpr int SMOKE_MASK = 63;
    static constexpr int REST_SHIFT = 5;
    static constexpr int SEA_MARGIN = 32;
    static constexpr double GRAVITY = 0.25;
    static constexpr double MAX_FALL = 12.0;
    static constexpr double DRAG_X = 1.0 / 16.0;
    static constexpr int LANDING_AGE = 50;
    static constexpr double HOLD_STEP = 0.02;

    NapalmGlobSmoke();

    void tick(Projectile& p, double delta) override;
    bool on_terrain_contact(Projectile& p, Point2 at) override;
    void mine_tick(Projectile& p) override;
    // Idle-freeze callbacks: the puffs run on, nothing of the match moves.
    void hold_tick(double delta);

    int age() const { return _age; }
    void set_age(int age) { _age = age; }
    bool dug() const { return _dug; }
    int puff_counter() const { return _counter; }
    int hold_counter() const { return _hold_counter; }
    double fall_speed() const { return _fall_speed; }
    // Fire and smoke puffs the rule has made so far (drawing only).
    int fire_puffs = 0;
    int smoke_puffs = 0;

protected:
    explicit NapalmGlobSmoke(bool firewalk);

private:
    void _puff_rule(Projectile& p, int& counter);
    // True when the check ended the glob.
    bool _planted_check(Projectile& p);
    bool _spares(const class UnitRef& u) const;
    void _burst(Projectile& p, const UnitRef& u);
    void _go_out(Projectile& p);
    void _plant(Projectile& p);

    bool _firewalk = false;
    int _counter = 0;
    double _fall_speed = 0.0;
    double _fall_carry = 0.0;
    int _age = 0;
    bool _dug = false;
    int _hold_counter = 0;
    double _hold_time = 0.0;
    Pcg32 _puffs;
    ObjectRef<Projectile> _planted;
};

class FirewalkGlob : public NapalmGlobSmoke {
public:
    FirewalkGlob() : NapalmGlobSmoke(true) {}
    bool on_terrain_contact(Projectile& p, Point2 at) override {
        (void)p;
        (void)at;
        return false;
    }
};

// The smoke trail of a napalm bomb, flying or stuck: a puff every 4th step.
class NapalmBombSmoke : public ProjectileBehavior {
public:
    void tick(Projectile& p, double delta) override;
    void stuck_tick(Projectile& p) override;
    int smoke_puffs = 0;

private:
    void _trail(Projectile& p);
    int _counter = 0;
};

}  // namespace qel
