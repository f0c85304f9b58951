#pragma once
// The match controller's side of its minions, beyond the units' facade
// (UnitMatch): the unit container and the `creatures` list that a made
// minion joins, the handlers its three events are connected to, and the
// neighbours that act on a minion while it is made or dies (the flame form,
// minion behaviours, the map events' zombie monkeys, the removal of a
// drowned minion). The match controller implements it; so does the headless
// minion driver. The container, the three connections and the zombie
// monkeys' option must be answered; the other neighbours keep a neutral
// answer until their own work binds them.

#include <memory>

#include "core/Spell.h"
#include "core/Vec2.h"
#include "units/SoundRef.h"

namespace qel {

class ContentDir;
class Creature;

class MinionHost {
public:
    virtual ~MinionHost() = default;

    // The unit container and `creatures`: takes the minion and answers it,
    // or null when it is refused (then it is freed).
    virtual Creature* add_creature(std::unique_ptr<Creature> creature) = 0;

    // --- the three connections ------------------------------------------------
    virtual void on_creature_fired(Creature& c, Vec2 start, Vec2 direction, double power) = 0;
    virtual void on_creature_aim_cancelled(Creature& c) = 0;
    virtual void on_creature_exploded(Vec2 at, int hp, Creature& c) = 0;

    // --- neighbours -------------------------------------------------------------
    // The flame form adjusts a freshly configured summon (its flame dragon).
    virtual void flame_form_on_summoned(Creature& c, const Spell& spell, int seat) {
        (void)c;
        (void)spell;
        (void)seat;
    }
    // Attaches the summon spell's minion behaviour.
    virtual void attach_creature_behavior(Creature& c, const Spell& spell) {
        (void)c;
        (void)spell;
    }
    // The map events' zombie monkeys option.
    virtual bool zombie_monkeys() const = 0;
    // A drowned minion: the match schedules its removal for the end of the step.
    virtual void on_creature_sunk(Creature& c) { (void)c; }
    // The zombie breath record that a raised dragon casts; null when missing.
    virtual SpellPtr zombie_breath() const;
    // Packaged content for the look decision; the spell loader's by default.
    virtual const ContentDir* content() const;
    // Sound bank entries of a classic unit state: 0 select, 1 death, 2 hit.
    virtual OptSound original_unit_sound(int state, int kind) const {
        (void)state;
        (void)kind;
        return std::nullopt;
    }
    // Plays a one-shot sound at a pitch (presentation); nothing headless.
    virtual void play_creature_sound(const SoundRef& sound, Vec2 at, double pitch) {
        (void)sound;
        (void)at;
        (void)pitch;
    }
    // The bank's jump sounds (upward, forward).
    virtual OptSound jump_sound(bool high) const {
        (void)high;
        return std::nullopt;
    }
};

}  // namespace qel
