#pragma once
// What the units show and sound: the bank entries they keep come from the
// presentation (none headless, so the records' own sounds stand); the sounds
// they play and the familiars' arcane bursts and tower smoke are events for
// the views. Nothing here reaches a rule.

#include "core/Spell.h"
#include "core/Vec2.h"
#include "units/SoundRef.h"

namespace qel {

class Game;

class UnitSounds {
public:
    explicit UnitSounds(Game& game) : _game(game) {}

    OptSound unit_sound(int id) const;
    OptSound familiar_charge_sound(int familiar) const;
    OptSound fist_sound(int state) const;
    OptSound original_unit_sound(int state, int kind) const;
    OptSound jump_sound(bool high) const;
    // The loop a pick of the spell charges with.
    OptSound charge_sound_for(const Spell& spell) const;

    void play_sound(const SoundRef& sound, Vec2 at, double pitch = 1.0);
    void spawn_arcane_effect(Vec2 at);
    void spawn_tower_smoke(Vec2 at);

private:
    Game& _game;
};

}  // namespace qel
