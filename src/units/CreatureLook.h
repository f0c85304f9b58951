#pragma once
// The drawing steps of a minion that run inside its tick: the chosen picture,
// facing, bubble, markers, birds, glow, puffs, sparkles, swings and sounds
// that only play. The looks of the presentation layer answer them; a minion
// no view draws (headless) carries the root's null look, and no rule depends
// on whether they ran. What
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
    virtual void rebuild(Creature&, const CreatureLookChoice&) = 0;
    // The owner or undead state changed (zombies): colours and head again.
    virtual void refresh(Creature&) = 0;
    virtual void redraw(Creature&) = 0;
    virtual void refresh_facing(Creature&) = 0;
    virtual void refresh_tower_preview(Creature&) = 0;
    // Footsteps, the held facing, tree sparkles, the landing sound, puffs.
    virtual void upkeep(Creature&, double delta) = 0;
    virtual void step_walk(Creature&, double delta) = 0;
    virtual void step_anim_speed(Creature&) = 0;
    virtual void play_attack(Creature&) = 0;
    virtual void swing(Creature&, Vec2 vector, int ages) = 0;
    virtual void stun_birds(Creature&, bool shown) = 0;
    // The water troll's fist ready (armed) or spent until its seat's next turn.
    virtual void fist_armed(Creature&, bool armed) = 0;
    virtual void shield_glow(Creature&) = 0;
    virtual void bubble(Creature&) = 0;
    virtual void silhouette_set(Creature&) = 0;
    virtual void hitbox_resized(Creature&) = 0;
    virtual void start_charge_sound(Creature&) = 0;
    virtual void stop_charge_sound(Creature&) = 0;
    // Drawing-only steps the match runs on held ticks too.
    virtual void puff_body(Creature&, double delta) = 0;
    virtual void swim_bob(Creature&) = 0;
    virtual void tree_sparkle(Creature&, double delta) = 0;
};

}  // namespace qel
