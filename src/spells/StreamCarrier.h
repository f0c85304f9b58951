#pragma once
// A stream carrier: at its first step it notes its launch velocity and stops
// dead, then every few steps of a fixed window launches one child of its
// record's secondary spell along half that velocity with a small spread of
// the shared sequence. It ends silently when the window is over, or at once
// when its caster has lost hit points since the stream began. The members
// differ only in the numbers and hooks below.

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class StreamCarrier : public ProjectileBehavior {
public:
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    int age() const { return _age; }
    Point2 shot() const { return _shot; }

protected:
    // The window of steps, read every step.
    virtual int window(Projectile& p) {
        (void)p;
        return 20;
    }
    virtual int interval() const { return 5; }
    virtual int first_age() const { return 0; }
    // Steps at the start that only count the age (no caster test, no child).
    virtual int quiet_steps() const { return 0; }
    // The first step: takes the shot and may move the carrier.
    virtual void first_step(Projectile& p);
    // The half-range of the whole draw: ((d mod (2 h + 1)) - h) / 16.
    virtual int spread_half() const { return 15; }
    virtual Point2 spread(Combat& game);
    virtual SpellPtr child_record(Projectile& p) {
        (void)p;
        return _child;
    }
    virtual bool copies_kills() const { return true; }
    virtual bool copies_homing() const { return false; }
    virtual void dress(Projectile& child) { (void)child; }
    // The classic sound played before each child (0: none).
    virtual int launch_sound() const { return 0; }

    SpellPtr _child;
    Point2 _shot;

private:
    bool _caster_hit(Projectile& p);
    void _launch(Projectile& p);

    bool _started = false;
    int _age = 0;
    int _steps = 0;
    int _baseline = -1;
};

}  // namespace qel
