#pragma once
// The thinking clock of a computer player, in microseconds. The wall clock
// serves play; a counted clock serves tests, probes and headless runs: every
// reading advances it by a fixed step, so a budget becomes a count of work
// and the same match thinks the same way on every run.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace qel {

using BotClock = std::function<int64_t()>;

class BotClocks {
public:
    static BotClock wall() {
        return []() {
            return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now().time_since_epoch())
                                            .count());
        };
    }
    // Each reading is `step_usec` later than the one before.
    static BotClock counted(int64_t step_usec) {
        auto t = std::make_shared<int64_t>(0);
        return [t, step_usec]() { return *t += step_usec; };
    }
};

}  // namespace qel
