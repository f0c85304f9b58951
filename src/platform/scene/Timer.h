#pragma once
// Counts down on the fixed clock or on frame time and emits `timeout`.
// A repeating timer keeps the overshoot, so a 0.5 s timer on a 60 Hz clock
// fires on ticks 30, 60, 90 ... without drift. Like any node it stops while
// the tree is paused unless it runs while paused (set_runs_while_paused).
//
//   auto* t = Timer::after(this, 2.0, [this] { _show_results(); });

#include <functional>
#include <string>

#include "platform/scene/Clock.h"
#include "platform/scene/Node.h"
#include "platform/scene/Signal.h"

namespace qel {

class Timer : public Node {
public:
    explicit Timer(double wait_time = 1.0, bool one_shot = false, Clock clock = Clock::FIXED,
                   std::string name = "Timer");

    // A one-shot timer under `owner` that calls `fn` and then frees itself.
    // It dies with its owner, so `fn` never runs for a freed owner.
    static Timer* after(Node* owner, double seconds, std::function<void()> fn, Clock clock = Clock::FIXED);

    // Refused (logged, kept) unless positive and finite.
    void set_wait_time(double seconds);
    double wait_time() const { return _wait; }
    void set_one_shot(bool one_shot) { _one_shot = one_shot; }
    bool one_shot() const { return _one_shot; }
    void set_clock(Clock clock);
    Clock clock() const { return _clock; }
    // Starts when the timer enters the tree the first time.
    void set_autostart(bool on) { _autostart = on; }
    void set_runs_while_paused(bool on);

    // Starts (or restarts) with the wait time, or with `seconds` when given,
    // which also becomes the wait time.
    void start(double seconds = -1.0);
    void stop() { _running = false; }
    bool is_stopped() const { return !_running; }
    double time_left() const { return _running ? _wait - _elapsed : 0.0; }

    Signal<> timeout;

protected:
    void on_ready() override;
    void on_fixed_process(double delta) override;
    void on_process(double delta) override;

private:
    void _advance(double delta);
    void _update_callbacks();

    double _wait;
    double _elapsed = 0.0;
    bool _one_shot;
    bool _autostart = false;
    bool _running = false;
    Clock _clock;
};

}  // namespace qel
