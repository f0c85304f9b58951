/*
 * Sums wall time per named part and reports it against the time between the first and latest frame
 * calls. Callers time a part by passing its start to add, while frame and tick advance the totals
 * the report divides by. The report doesn't reset anything, so each table covers the whole run so
 * far.
 */
#include "match/SimProfiler.h"

#include <algorithm>
#include <cstdio>

#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

SimProfiler& SimProfiler::instance() {
    // The variable is read once, on the first call; later changes to it have no effect.
    static SimProfiler profiler(!Env::dev_get("QEL_PROFILE").empty());
    return profiler;
}

SimProfiler::SimProfiler(bool enabled, std::function<int64_t()> clock_usec)
    : _on(enabled), _clock(std::move(clock_usec)) {}

int64_t SimProfiler::now() const { return _clock ? _clock() : SimProfile::now_usec(); }

// since_usec must come from the same clock as now(), or the difference means nothing.
void SimProfiler::add(std::string_view part, int64_t since_usec) {
    if (!_on) return;
    auto it = _parts.find(part);
    if (it == _parts.end()) it = _parts.emplace(std::string(part), Part{}).first;
    it->second.total_usec += now() - since_usec;
    ++it->second.calls;
}

void SimProfiler::frame() {
    if (!_on) return;
    const int64_t t = now();
    // The first call only sets the starting point, so the profiled time is 0 until a second frame.
    if (_first_frame < 0) _first_frame = t;
    _profiled_usec = t - _first_frame;
}

void SimProfiler::tick(int64_t tick_counter) {
    if (!_on) return;
    ++_counted_ticks;
    if (_counted_ticks % PRINT_EVERY == 0) report(tick_counter);
}

std::vector<std::string> SimProfiler::report(int64_t tick_counter) const {
    std::vector<std::string> lines;
    char buf[256];
    // At least 1 is used here and for the share base, so a report before any tick or frame doesn't
    // divide by zero.
    const double ticks = static_cast<double>(std::max<int64_t>(1, _counted_ticks));
    const double profiled_ms = static_cast<double>(_profiled_usec) / 1000.0;
    std::snprintf(buf, sizeof buf, "PROFILE at tick %lld: %lld ticks, physics %.0f ms in all, %.3f ms a tick",
                  static_cast<long long>(tick_counter), static_cast<long long>(_counted_ticks), profiled_ms,
                  profiled_ms / ticks);
    lines.emplace_back(buf);
    std::vector<std::pair<std::string, Part>> sorted(_parts.begin(), _parts.end());
    // The map hands the parts over in name order, and the stable sort keeps that order for equal
    // times.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.total_usec > b.second.total_usec; });
    const double share_base = static_cast<double>(std::max<int64_t>(1, _profiled_usec));
    int64_t known = 0;
    for (const auto& [name, part] : sorted) {
        const double ms = static_cast<double>(part.total_usec) / 1000.0;
        std::snprintf(buf, sizeof buf, "PROFILE   %-28s %8.0f ms  %5.1f%%  %8lld calls  %.3f ms a tick", name.c_str(), ms,
                      100.0 * static_cast<double>(part.total_usec) / share_base, static_cast<long long>(part.calls),
                      ms / ticks);
        lines.emplace_back(buf);
        // Nested time is already inside its outer part, so adding it would count it twice. With
        // 1000 µs profiled, a part of 600 and a nested one of 200, known is 600 and other is 400.
        if (name.rfind("  ", 0) != 0) known += part.total_usec;
    }
    const int64_t other = _profiled_usec - known;
    std::snprintf(buf, sizeof buf, "PROFILE   %-28s %8.0f ms  %5.1f%%", "other (not timed)",
                  static_cast<double>(other) / 1000.0, 100.0 * static_cast<double>(other) / share_base);
    lines.emplace_back(buf);
    for (const std::string& l : lines) Log::info(l);
    return lines;
}

}  // namespace qel
