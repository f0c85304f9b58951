#pragma once
// The choice of the next ranked pair among the queued players, in
// O(n log n): of all pairs with the same build, turn time and mode whose
// rating gap is at most ELO_CLOSE, or of which either player has waited
// ELO_WIDEN_SECONDS, the pair with the smallest gap; of equal gaps the first
// in queue order (earlier player first, then the earlier partner).
//
// This is exactly the pair that comparing every two players in queue order
// would find: the smallest candidate gap is that of neighbours in rating
// order (among all players when some gap is close enough, else among the
// patient players' neighbours), and the first pair of that gap is found by
// walking the queue with an index of queue places by rating.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class QueuePairing {
public:
    struct Entry {
        bool present = true;  // false: the connection is gone, never paired
        std::string build;
        int64_t turn_time = 60;
        std::string mode;
        int64_t rating = 1500;
        double queued_at = 0.0;
    };

    // Queue places (i before j) of the pair to make, or nothing.
    static std::optional<std::pair<size_t, size_t>> best(const std::vector<Entry>& queue, double now,
                                                         int64_t close_gap, double widen_seconds);
};

}  // namespace qel
