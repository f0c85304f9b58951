#pragma once
// The simulation profiler of a developer build (QEL_PROFILE): wall-clock
// time per named part of the simulation, summed for the whole process and
// printed as a table every PRINT_EVERY counted controller ticks. Parts whose
// name begins with two blanks are nested inside others and stay out of the
// sum of known time. Timing never feeds back into the simulation.
//
// The clock is injectable so the report can be checked against fixed totals.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/SimProfile.h"

namespace qel {

class SimProfiler : public SimProfile::Sink {
public:
    static constexpr int64_t PRINT_EVERY = 3000;
    static constexpr const char* GAME_TICK = "game tick (its own work)";

    // The process's profiler: on in a developer build with QEL_PROFILE set.
    static SimProfiler& instance();

    explicit SimProfiler(bool enabled, std::function<int64_t()> clock_usec = {});

    bool on() const override { return _on; }
    void add(std::string_view part, int64_t since_usec) override;
    void frame();
    // Counts one tick; prints the report at every multiple of PRINT_EVERY.
    void tick(int64_t tick_counter);
    // The report lines (also logged).
    std::vector<std::string> report(int64_t tick_counter) const;
    int64_t now() const;

private:
    struct Part {
        int64_t total_usec = 0;
        int64_t calls = 0;
    };
    bool _on;
    std::function<int64_t()> _clock;
    std::map<std::string, Part, std::less<>> _parts;
    int64_t _first_frame = -1;
    int64_t _profiled_usec = 0;
    int64_t _counted_ticks = 0;
};

}  // namespace qel
