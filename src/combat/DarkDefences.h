#pragma once
// Dark defences: a seat's wendrel drains its own minions, one hit point from
// each living minion per step, until it is full, has no living minion left or
// dies. The clock keeps its remainder (a binary64 sum of the tick's 1/60 s),
// so a step comes on every tick but the first and every sixth: 50 a second.

#include <cstdint>
#include <vector>

namespace qel {

class Combat;

class DarkDefences {
public:
    static constexpr double DARK_DEFENCES_TICK = 0.02;

    struct Entry {
        int owner = -1;
        double accum = 0.0;
    };
    std::vector<Entry> entries;

    // The cast: one entry per seat at most.
    void add(int seat);
    bool has(int seat) const;
    void _tick_dark_defences(Combat& combat, double delta);
    // One step; true when it drained anything.
    static bool _drain_minions_once(Combat& combat, int owner);

    std::vector<int64_t> hash_entries() const;
};

}  // namespace qel
