#pragma once
// The hooks a spell's behaviour object offers its projectile. Every hook has
// a default that reports "not handled", so a behaviour overrides only what it
// needs; the host calls them at fixed points of its tick. Behaviours are made
// from a record's name through BehaviorRegistry (kind PROJECTILE).

#include "combat/Point2.h"
#include "core/SpellBehavior.h"

namespace qel {

class Projectile;
class UnitRef;

class ProjectileBehavior : public SpellBehavior {
public:
    // The behaviour turns the sprite itself (the host keeps the heading),
    // to `sprite_spin` radians.
    bool spins_sprite = false;
    double sprite_spin = 0.0;
    // The shot's own picture is not shown (a carrier that only launches).
    bool hides_sprite = false;
    // A static field may freeze the shot even though the behaviour moves it.
    bool static_freezable = false;

    virtual void setup(Projectile& p) { (void)p; }
    virtual void tick(Projectile& p, double delta) { (void)p; (void)delta; }
    virtual void mine_tick(Projectile& p) { (void)p; }
    virtual void stuck_tick(Projectile& p) { (void)p; }
    // true: the host neither removes nor explodes the shot.
    virtual bool on_left_arena(Projectile& p) { (void)p; return false; }
    // true: the tick ends at the contact, nothing else happens.
    virtual bool on_terrain_contact(Projectile& p, Point2 at) { (void)p; (void)at; return false; }
    virtual void on_bounce(Projectile& p, Point2 at) { (void)p; (void)at; }
    // true: no blast, the shot flies on.
    virtual bool on_unit_contact(Projectile& p, const UnitRef& unit) { (void)p; (void)unit; return false; }
    virtual void on_explode(Projectile& p, Point2 position, double radius) { (void)p; (void)position; (void)radius; }
    // A portal may carry a shot whose behaviour moves it.
    virtual bool passes_portal(Projectile& p) {
        (void)p;
        return false;
    }
    // A reused persistent emitter starts burst `burst` (2 on the first re-fire).
    virtual void begin_burst(int burst) { (void)burst; }
    // The burst just begun is the last: end the shot when it is done.
    virtual void finish() {}
};

}  // namespace qel
