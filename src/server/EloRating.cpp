/*
 * Works out the rating points for a win.
 */
#include "server/EloRating.h"

#include <algorithm>
#include <cmath>

namespace qel {

int64_t EloRating::delta(int64_t winner_rating, int64_t loser_rating) {
    // 1900 beating 1500 expects 0.909; 32 * 0.091 rounds to 3.
    double expected = 1.0 / (1.0 + std::pow(10.0, static_cast<double>(loser_rating - winner_rating) / 400.0));
    double raw = K * (1.0 - expected);
    return std::max<int64_t>(1, static_cast<int64_t>(std::round(raw)));
}

}  // namespace qel
