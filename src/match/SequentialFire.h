#pragma once
// Sequential fire: a spell of several shots spaced apart fires its first
// shot at once and the rest, one every `sequential_fire_delay` mover steps
// (50 a second), from the same place and aim. The count left and the step
// accumulator are match state (hashed); the rest is the sequence's own.

#include <cstdint>

#include "core/Vec2.h"
#include "core/Spell.h"

namespace qel {

class Game;

class SequentialFire {
public:
    explicit SequentialFire(Game& game) : _game(game) {}

    // The cast's first shot left: a spell of several spaced shots starts its sequence.
    void begin(const SpellPtr& spell, Vec2 start, Vec2 direction, double power, int seat);
    // The FIRE phase's step of the sequence: it stops when its caster was hurt
    // (for spells that say so), else fires the shots due this tick.
    void step();
    // Shots the sequences fired after their first.
    int shots_fired() const { return _shots_fired; }

private:
    Game& _game;
    // The spacing, the shot repeated and the tick its first shot left.
    int _delay = 0;
    int _tick_timer = 0;
    Vec2 _pos, _dir;
    double _power = 0.0;
    int _seat = -1;
    int _caster_hp = -1;
    int64_t _first_shot_tick = -1;
    int _shots_fired = 0;
};

}  // namespace qel
