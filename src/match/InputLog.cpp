/*
 * Turns a list of per-tick samples into counted runs and back, and measures logs without expanding
 * them. Reading goes through one budget object per log, which grants room for samples until the
 * sample or byte bound is reached and then ends the expansion. What was read up to that point is
 * kept and returned.
 */
#include "match/InputLog.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace qel {

nlohmann::json InputLog::_rle(const std::vector<nlohmann::json>& samples) {
    nlohmann::json runs = nlohmann::json::array();
    size_t i = 0;
    while (i < samples.size()) {
        // Samples A, A, B give [[2,A],[1,B]]. The cap splits long stretches: 25000 equal samples
        // become runs of 10000, 10000 and 5000.
        size_t j = i + 1;
        while (j < samples.size() && static_cast<int64_t>(j - i) < MAX_RUN && samples[j] == samples[i]) ++j;
        runs.push_back(nlohmann::json::array({static_cast<int64_t>(j - i), samples[i]}));
        i = j;
    }
    return runs;
}

// Recurses through nested values, adding a flat 32 bytes for each container or text. It is an
// estimate for the budget, not an exact allocation size.
size_t InputLog::sample_bytes(const nlohmann::json& sample) {
    // A value's slot, and what its list, object or text holds on the heap.
    size_t bytes = sizeof(nlohmann::json);
    if (sample.is_array() || sample.is_object()) {
        bytes += 32;
        for (const auto& v : sample) bytes += sample_bytes(v);
    } else if (sample.is_string()) {
        bytes += 32 + sample.get_ref<const std::string&>().size();
    }
    return bytes;
}

namespace {

// Counts what a log expands to against its bounds; once past one, the log
// stops there with one logged line.
class ExpandBudget {
public:
    explicit ExpandBudget(const InputLog::Bounds& bounds) : _bounds(bounds) {}

    // How many of n more samples of this size fit.
    size_t room(size_t have, size_t n, size_t each) {
        // The inner min keeps the unsigned subtraction from wrapping when have is already past the
        // bound. With a bound of 100, 95 held and 10 asked for, 5 fit.
        size_t fit = std::min(n, _bounds.samples - std::min(have, _bounds.samples));
        // Since only what fits is ever added, _bytes stays within its bound and this subtraction
        // cannot wrap either.
        if (each > 0) fit = std::min(fit, (_bounds.bytes - _bytes) / each);
        _bytes += fit * each;
        // A request that fits exactly does not stop the log; the next one gets no room and does.
        // The flag keeps the warning to one line.
        if (fit < n && !_stopped) {
            _stopped = true;
            Log::warn("Input log: stops after ", have + fit, " samples (",
                      have + fit >= _bounds.samples ? "the most a log holds" : "the most memory a log may take", ")");
        }
        return fit;
    }
    bool stopped() const { return _stopped; }

private:
    InputLog::Bounds _bounds;
    size_t _bytes = 0;
    bool _stopped = false;
};

}  // namespace

std::vector<nlohmann::json> InputLog::_unrle(const nlohmann::json& runs) { return _unrle(runs, Bounds{}); }

std::vector<nlohmann::json> InputLog::read_log(const nlohmann::json& log) { return read_log(log, Bounds{}); }

std::vector<nlohmann::json> InputLog::_unrle(const nlohmann::json& runs, const Bounds& bounds) {
    std::vector<nlohmann::json> out;
    if (!runs.is_array()) return out;
    size_t skipped = 0;
    ExpandBudget budget(bounds);
    for (const auto& run : runs) {
        // Checked before the run's shape, so runs after the stop are neither expanded nor counted
        // as malformed.
        if (budget.stopped()) break;
        if (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || !run[1].is_array()) {
            ++skipped;
            continue;
        }
        const int64_t count = run[0].get<int64_t>();
        if (count < 1) {
            ++skipped;
            continue;
        }
        // The count is at least 1 here and is cut before the cast, so neither a negative nor a
        // huge number reaches size_t.
        const size_t n = static_cast<size_t>(std::min(count, MAX_RUN));
        out.insert(out.end(), budget.room(out.size(), n, sample_bytes(run[1])), run[1]);
    }
    if (skipped > 0) Log::warn("Input log: skipped ", skipped, " malformed runs");
    return out;
}

std::vector<nlohmann::json> InputLog::read_log(const nlohmann::json& log, const Bounds& bounds) {
    if (!log.is_array() || log.empty()) return {};
    const auto& first = log.front();
    // The first entry alone decides the form of the whole log. A plain sample with its mask first
    // and five or more entries fails the size test.
    const bool runs = first.is_array() && first.size() == 2 && first[0].is_number_integer() && first[1].is_array();
    if (runs) return _unrle(log, bounds);
    std::vector<nlohmann::json> out;
    ExpandBudget budget(bounds);
    for (const auto& s : log) {
        if (budget.room(out.size(), 1, sample_bytes(s)) == 0) break;
        out.push_back(s);
    }
    return out;
}

size_t InputLog::tick_count(const nlohmann::json& log) {
    if (!log.is_array() || log.empty()) return 0;
    const auto& first = log.front();
    const bool runs = first.is_array() && first.size() == 2 && first[0].is_number_integer() && first[1].is_array();
    if (!runs) return std::min(log.size(), MAX_SAMPLES);
    size_t ticks = 0;
    for (const auto& run : log) {
        if (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || !run[1].is_array()) continue;
        const int64_t count = run[0].get<int64_t>();
        if (count >= 1) ticks += static_cast<size_t>(std::min(count, MAX_RUN));
        // Returning inside the loop caps the result and also spares walking the rest of a long
        // log.
        if (ticks >= MAX_SAMPLES) return MAX_SAMPLES;
    }
    return ticks;
}

}  // namespace qel
