#pragma once
// The commands a played sample carries, run in its order on every peer and
// replay alike: a spell slot picked, the next unit, the turn skipped, a cast
// (by the wendrel or a picked minion), the turn clock's timeout, a seat
// resigned or forfeited, and, in practice, the lesson's or sandbox's own.
// A command that does not fit the moment (a wrong phase, a slot without
// charges, an argument out of range) does nothing.

#include "core/InputSample.h"

namespace qel {

class Game;

class CommandRunner {
public:
    explicit CommandRunner(Game& game) : _game(game) {}

    void run(const SampleCommand& c);

private:
    void _pick_slot(const SampleCommand& c);
    void _cast(const SampleCommand& c);
    void _forfeit(int seat);

    Game& _game;
};

}  // namespace qel
