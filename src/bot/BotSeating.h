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
    // Sets the match's bot factory. A counted clock (tests, headless runs)
    // makes every run of the same match think alike.
    static void install(Game& game, BotClock clock = BotClocks::wall(), int64_t budget_usec = 8000);
};

}  // namespace qel
