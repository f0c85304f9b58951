#pragma once
// The drawing steps of a minion that run inside its tick: the chosen picture,
// facing, bubble, markers, birds, glow, puffs, sparkles, swings and sounds
// that only play. The looks of the presentation layer override them;
// headless they do nothing, and no rule depends on whether they ran. What
// touches the simulation (the look source and its start-frame draw, and the
// swing's clearing of the lunge offset) is the minion's own, never here.

#include "core/Vec2.h"

namespace qel {

class Creature;
struct CreatureLookChoice;

class CreatureLook {
public:
    virtual ~CreatureLook() = default;
    // The look source was (re)chosen: build the pictures it names.
    virtual void rebuild(Creature&, const CreatureLookChoice&) {}
    // The owner or undead state changed (zombies): colours and head again.
    virtual void refresh(Creature&) {}
    virtual void redraw(Creature&) {}
    virtual void refresh_facing(Creature&) {}
    virtual void refresh_tower_preview(Creature&) {}
    // Footsteps, the held facing, tree sparkles, the landing sound, puffs.
    virtual void upkeep(Creature&, double delta) { (void)delta; }
    virtual void step_walk(Creature&, double delta) { (void)delta; }
    virtual void step_anim_speed(Creature&) {}
    virtual void play_attack(Creature&) {}
    virtual void swing(Creature&, Vec2 vector, int ages) {
        (void)vector;
        (void)ages;
    }
    virtual void stun_birds(Creature&, bool shown) { (void)shown; }
    // The water troll's fist ready (armed) or spent until its seat's next turn.
    virtual void fist_armed(Creature&, bool armed) { (void)armed; }
    virtual void shield_glow(Creature&) {}
    virtual void bubble(Creature&) {}
    virtual void silhouette_set(Creature&) {}
    virtual void hitbox_resized(Creature&) {}
    virtual void start_charge_sound(Creature&) {}
    virtual void stop_charge_sound(Creature&) {}
    // Drawing-only steps the match runs on held ticks too.
    virtual void puff_body(Creature&, double delta) { (void)delta; }
    virtual void swim_bob(Creature&) {}
    virtual void tree_sparkle(Creature&, double delta) { (void)delta; }
};

}  // namespace qel
