#pragma once
// The moments the tally judges a turn, a cast and a match's end by: where
// every unit stands and how it fares. Empty while no view listens, so a
// headless match pays nothing for them; they only record.

#include "match/TallyEvent.h"

namespace qel {

class Game;

class CombatMoments {
public:
    explicit CombatMoments(const Game& game) : _game(game) {}

    // Every seat's wendrel (tower or not) and every minion with its health.
    UnitsMoment units() const;
    // The active unit, the minions, the familiars and every seat as a paid cast finds them.
    CastMoment cast() const;

private:
    const Game& _game;
};

}  // namespace qel
