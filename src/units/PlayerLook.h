#pragma once
// The drawing steps of a wendrel that run inside its tick: pictures, facing,
// meters, puffs, birds, limbs. The look of the presentation layer answers
// them; a wendrel no view draws (the match host, re-simulation) carries the
// root's null look, and no rule depends on whether they ran.

#include "core/Vec2.h"

namespace qel {

class Player;

class PlayerLook {
public:
    virtual ~PlayerLook() = default;
    // The outfit, size, seat colour or form changed: rebuild the pictures.
    virtual void rebuild(Player&) = 0;
    virtual void refresh_facing(Player&) = 0;
    virtual void refresh_tower_preview(Player&) = 0;
    virtual void step_footsteps(Player&) = 0;
    virtual void step_limbs(Player&, double delta) = 0;
    virtual void test_landing_sound(Player&) = 0;
    virtual void show_stun_birds(Player&, bool shown, double size) = 0;
    virtual void emit_flight_puff(Player&, Vec2 at, bool void_wisp) = 0;
    virtual void tower_entered(Player&) = 0;
    virtual void tower_left(Player&) = 0;
    virtual void transform_visual_set(Player&) = 0;
    virtual void start_charge_sound(Player&) = 0;
    virtual void stop_charge_sound(Player&) = 0;
    // The flame form's aura behind the pictures, made once.
    virtual void flame_aura(Player&) = 0;
};

}  // namespace qel
