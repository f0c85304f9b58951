#pragma once
// The recorded input log: one sample per tick, written as runs
// [count, sample] of equal consecutive samples and read back bounded.
//
// Bounds of a log that comes from outside (a replay file, a handed-over
// record): at most MAX_RUN samples from one run, MAX_SAMPLES in the whole
// log (12 hours of ticks) and MAX_DECODED_BYTES for the samples it expands
// to (a short run of large samples can stand for much memory); the log
// stops at the first bound, and malformed runs are skipped, each with one
// logged line. Writing splits longer runs, so everything written reads back.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class InputLog {
public:
    static constexpr int64_t MAX_RUN = 10000;
    static constexpr size_t MAX_SAMPLES = size_t{60 * 60 * 60 * 12};
    static constexpr size_t MAX_DECODED_BYTES = size_t(512) << 20;
    struct Bounds {
        size_t samples = MAX_SAMPLES;
        size_t bytes = MAX_DECODED_BYTES;
    };
    // The memory one expanded sample takes, estimated.
    static size_t sample_bytes(const nlohmann::json& sample);

    // Samples → runs [count, sample]; runs never exceed MAX_RUN.
    static nlohmann::json _rle(const std::vector<nlohmann::json>& samples);
    // Runs → samples. A run that is no [whole count ≥ 1, array] pair is
    // skipped; a count above MAX_RUN is cut there; the log stops at MAX_SAMPLES.
    static std::vector<nlohmann::json> _unrle(const nlohmann::json& runs);
    static std::vector<nlohmann::json> _unrle(const nlohmann::json& runs, const Bounds& bounds);
    // A plain log (one sample per entry) or a run-length one, as found.
    static std::vector<nlohmann::json> read_log(const nlohmann::json& log);
    static std::vector<nlohmann::json> read_log(const nlohmann::json& log, const Bounds& bounds);
    // The ticks a log plays as read_log expands it (a run counts its
    // samples), without expanding it.
    static size_t tick_count(const nlohmann::json& log);
};

}  // namespace qel
