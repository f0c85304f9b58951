#pragma once
// The recorded input log: one sample per tick, written as runs
// [count, sample] of equal consecutive samples and read back bounded.
//
// Bounds of a log that comes from outside (a replay file, a handed-over
// record): at most MAX_RUN samples from one run and MAX_SAMPLES in the
// whole log (about 46 hours of ticks); malformed runs are skipped with one
// logged line. Writing splits longer runs, so everything written reads back.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class InputLog {
public:
    static constexpr int64_t MAX_RUN = 10000;
    static constexpr size_t MAX_SAMPLES = size_t{10'000'000};

    // Samples → runs [count, sample]; runs never exceed MAX_RUN.
    static nlohmann::json _rle(const std::vector<nlohmann::json>& samples);
    // Runs → samples. A run that is no [whole count ≥ 1, array] pair is
    // skipped; a count above MAX_RUN is cut there; the log stops at MAX_SAMPLES.
    static std::vector<nlohmann::json> _unrle(const nlohmann::json& runs);
    // A plain log (one sample per entry) or a run-length one, as found.
    static std::vector<nlohmann::json> read_log(const nlohmann::json& log);
};

}  // namespace qel
