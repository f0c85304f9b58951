#pragma once
// The match's verdict: which wendrels have fallen (a familiar may bring one
// back), whether one seat or side is left standing, the end of the match with
// its report and results, the one-line verdict a script compares across runs,
// and the award rows of a finished match.

#include <string>
#include <vector>

#include "match/MatchSinks.h"

namespace qel {

class Game;

class MatchVerdict {
public:
    explicit MatchVerdict(Game& game) : _game(game) {}

    // Marks the wendrels at 0 hp fallen; then, unless a shot or its effects
    // are still resolving (forced: judge anyway), ends the match when at
    // most one seat (or side) stands.
    void check(bool forced);
    // "verdict=<seat|draw|none> ticks=<n> state=<full hash in hex>".
    std::string line() const;
    // One row per end-of-match award with a holder, in award order; the
    // results roll and the breakdown read it.
    std::vector<AwardRow> award_results() const;

private:
    Game& _game;
};

}  // namespace qel
