#pragma once
// What the results stage and its breakdown read of the match's award
// tracker: the award rows won and the per-seat counters by key. The default
// answers nothing (no award won, every counter missing), which the stage
// shows as an empty award roll and a breakdown of zeros.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class ResultsSource {
public:
    struct AwardRow {
        int award = 0;
        std::string title;
        int seat = -1;
        int64_t value = 0;
    };

    virtual ~ResultsSource() = default;
    // One row per award that has a winner, in award order.
    virtual std::vector<AwardRow> award_results() const { return {}; }
    // The counter of a statistic by seat; empty when the tracker has none.
    virtual std::vector<int64_t> stat(std::string_view key) const {
        (void)key;
        return {};
    }
};

}  // namespace qel
