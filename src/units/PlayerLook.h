#pragma once
// The drawing steps of a wendrel that run inside its tick: pictures, facing,
// meters, puffs, birds, limbs. The look of the presentation layer overrides
// them; headless (tests, the match host, re-simulation) they do nothing, and
// no rule depends on whether they ran.

#include "core/Vec2.h"

namespace qel {

class Player;

class PlayerLook {
public:
    virtual ~PlayerLook() = default;
    // The outfit, size, seat colour or form changed: rebuild the pictures.
    virtual void rebuild(Player&) {}
    virtual void refresh_facing(Player&) {}
    virtual void refresh_tower_preview(Player&) {}
    virtual void step_footsteps(Player&) {}
    virtual void step_limbs(Player&, double /*delta*/) {}
    virtual void test_landing_sound(Player&) {}
    virtual void show_stun_birds(Player&, bool /*shown*/, double /*size*/) {}
    virtual void emit_flight_puff(Player&, Vec2 /*at*/, bool /*void_wisp*/) {}
    virtual void tower_entered(Player&) {}
    virtual void tower_left(Player&) {}
    virtual void transform_visual_set(Player&) {}
    virtual void start_charge_sound(Player&) {}
    virtual void stop_charge_sound(Player&) {}
    // The flame form's aura behind the pictures, made once.
    virtual void flame_aura(Player&) {}
};

}  // namespace qel
