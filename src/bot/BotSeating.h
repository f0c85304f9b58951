#pragma once
// Seats computer players in a match: the match's bot factory makes a
// BotPlayer with the seat's level, profile and difficulty, the thinking
// clock and budget of this machine, and the profile's book and name.

#include <cstdint>

#include "bot/BotClock.h"

namespace qel {

class Game;

class BotSeating {
public:
    // What the machine that owns the bot seats is: a dedicated match host
    // thinks longer a sample, a mobile device shorter.
    struct Machine {
        bool dedicated_host = false;
        bool mobile = false;
    };
    // This machine as the platform reports it (never a dedicated host).
    static Machine this_machine();
    // Microseconds of thinking a sample on the machine.
    static int64_t budget_usec(const Machine& machine);

    // Sets the match's bot factory, and the personas. A counted clock (tests,
    // headless runs) makes every run of the same match think alike.
    static void install(Game& game, BotClock clock = BotClocks::wall(), Machine machine = this_machine());
    // The profiles' deal and personas (name, outfit, book): every machine of a
    // match needs them, also one that thinks for no computer seat.
    static void install_personas(Game& game);
};

}  // namespace qel
