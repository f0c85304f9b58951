#pragma once
// The developer probe of slow ticks: measures the wall time between two tick
// starts against a limit (QEL_SLOW_TICKS in developer builds, read once per
// process unless set) and counts the ticks it reported. Wall time only; it
// never reaches a rule.

#include <cstdint>
#include <optional>

namespace qel {

class SlowTickProbe {
public:
    // The limit in µs (0: off).
    void set_limit_us(int64_t limit_us) { _limit_us = limit_us; }
    // A tick starts at the wall time (µs): the gap since the previous start
    // when it passed the limit, none otherwise (or while the probe is off).
    std::optional<int64_t> slow_gap_us(int64_t now_us);
    void note_logged() { ++_logged; }
    // Slow ticks reported so far.
    int logged() const { return _logged; }

private:
    int64_t _limit_us = -1;
    int64_t _last_us = -1;
    int _logged = 0;
};

}  // namespace qel
