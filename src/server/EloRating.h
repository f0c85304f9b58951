#pragma once
// The Elo step of a settled one-against-one match.

#include <cstdint>

namespace qel {

class EloRating {
public:
    static constexpr int K = 32;

    // Points the winner gains and the loser loses: K times the winner's
    // surprise, rounded half away from zero, and at least 1 so that a win
    // always counts.
    static int64_t delta(int64_t winner_rating, int64_t loser_rating);
};

}  // namespace qel
