#include "match/InputLog.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace qel {

nlohmann::json InputLog::_rle(const std::vector<nlohmann::json>& samples) {
    nlohmann::json runs = nlohmann::json::array();
    size_t i = 0;
    while (i < samples.size()) {
        size_t j = i + 1;
        while (j < samples.size() && static_cast<int64_t>(j - i) < MAX_RUN && samples[j] == samples[i]) ++j;
        runs.push_back(nlohmann::json::array({static_cast<int64_t>(j - i), samples[i]}));
        i = j;
    }
    return runs;
}

std::vector<nlohmann::json> InputLog::_unrle(const nlohmann::json& runs) {
    std::vector<nlohmann::json> out;
    if (!runs.is_array()) return out;
    size_t skipped = 0;
    for (const auto& run : runs) {
        if (out.size() >= MAX_SAMPLES) break;
        if (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || !run[1].is_array()) {
            ++skipped;
            continue;
        }
        const int64_t count = run[0].get<int64_t>();
        if (count < 1) {
            ++skipped;
            continue;
        }
        const size_t n = static_cast<size_t>(std::min(count, MAX_RUN));
        const size_t room = MAX_SAMPLES - out.size();
        out.insert(out.end(), std::min(n, room), run[1]);
    }
    if (skipped > 0) Log::warn("Input log: skipped ", skipped, " malformed runs");
    return out;
}

std::vector<nlohmann::json> InputLog::read_log(const nlohmann::json& log) {
    if (!log.is_array() || log.empty()) return {};
    const auto& first = log.front();
    const bool runs = first.is_array() && first.size() == 2 && first[0].is_number_integer() && first[1].is_array();
    if (runs) return _unrle(log);
    std::vector<nlohmann::json> out;
    for (const auto& s : log) {
        if (out.size() >= MAX_SAMPLES) break;
        out.push_back(s);
    }
    return out;
}

}  // namespace qel
