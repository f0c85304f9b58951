#pragma once
// The thinking clock of a computer player, in microseconds. The wall clock
// serves play; a counted clock serves tests, probes and headless runs: every
// reading advances it by a fixed step, so a budget becomes a count of work
// and the same match thinks the same way on every run.
//
// A long job looks at the time between its own steps with `peek`: the wall
// clock's reading, while a counted clock stands still there, so splitting a
// job keeps a wall-clock sample within its budget without changing what a
// counted budget buys.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace qel {

class BotClock {
public:
    BotClock() = default;
    BotClock(std::function<int64_t()> read, std::function<int64_t()> peek)
        : _read(std::move(read)), _peek(std::move(peek)) {}

    int64_t operator()() const { return _read(); }
    explicit operator bool() const { return static_cast<bool>(_read); }
    int64_t peek() const { return _peek ? _peek() : 0; }

private:
    std::function<int64_t()> _read;
    std::function<int64_t()> _peek;
};

class BotClocks {
public:
    static BotClock wall() {
        auto now = []() {
            return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now().time_since_epoch())
                                            .count());
        };
        return BotClock(now, now);
    }
    // Each reading is `step_usec` later than the one before; a peek reads
    // the last value without moving it.
    static BotClock counted(int64_t step_usec) {
        auto t = std::make_shared<int64_t>(0);
        return BotClock([t, step_usec]() { return *t += step_usec; }, [t]() { return *t; });
    }
};

}  // namespace qel
