#pragma once
// The match controller's side of its minions, beyond the units' facade
// (UnitMatch): the unit container and the `creatures` list that a made
// minion joins, the handlers its three events are connected to, and the
// neighbours that act on a minion while it is made or dies (the flame form,
// minion behaviours, the map events' zombie monkeys, the removal of a
// drowned minion). The match controller answers every one (passing on to
// the neighbours the composition root bound); the test drivers do too.

#include <memory>

#include "core/Spell.h"
#include "core/Vec2.h"
#include "units/SoundRef.h"

namespace qel {

class ContentDir;
class Creature;
class CreatureLook;

class MinionHost {
public:
    virtual ~MinionHost() = default;

    // The unit container and `creatures`: takes the minion and answers it,
    // or null when it is refused (then it is freed).
    virtual Creature* add_creature(std::unique_ptr<Creature> creature) = 0;
    // The drawing steps a freshly made minion starts with; the match's looks
    // replace them once a view draws the minion.
    virtual std::unique_ptr<CreatureLook> creature_look() = 0;

    // --- the three connections ------------------------------------------------
    virtual void on_creature_fired(Creature& c, Vec2 start, Vec2 direction, double power) = 0;
    virtual void on_creature_aim_cancelled(Creature& c) = 0;
    virtual void on_creature_exploded(Vec2 at, int hp, Creature& c) = 0;

    // --- neighbours -------------------------------------------------------------
    // The flame form adjusts a freshly configured summon (its flame dragon).
    virtual void flame_form_on_summoned(Creature& c, const Spell& spell, int seat) = 0;
    // Attaches the summon spell's minion behaviour.
    virtual void attach_creature_behavior(Creature& c, const Spell& spell) = 0;
    // The map events' zombie monkeys option.
    virtual bool zombie_monkeys() const = 0;
    // A drowned minion: the match schedules its removal for the end of the step.
    virtual void on_creature_sunk(Creature& c) = 0;
    // The zombie breath record that a raised dragon casts; null when missing.
    virtual SpellPtr zombie_breath() const = 0;
    // Packaged content for the look decision; null without any.
    virtual const ContentDir* content() const = 0;
    // Sound bank entries of a classic unit state: 0 select, 1 death, 2 hit.
    virtual OptSound original_unit_sound(int state, int kind) const = 0;
    // Plays a one-shot sound at a pitch (presentation); nothing headless.
    virtual void play_creature_sound(const SoundRef& sound, Vec2 at, double pitch) = 0;
    // The bank's jump sounds (upward, forward).
    virtual OptSound jump_sound(bool high) const = 0;
};

}  // namespace qel
