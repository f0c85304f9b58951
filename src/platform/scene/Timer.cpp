#include "platform/scene/Timer.h"

#include <cmath>

#include "platform/log/Log.h"

namespace qel {

namespace {
// Sums of fixed steps land a hair below round thresholds (sixty 1/60 s steps
// add to just under 1 s); the tolerance makes such a timer fire on the tick
// that reaches it.
constexpr double REACH_EPSILON = 1e-9;
}  // namespace

Timer::Timer(double wait_time, bool one_shot, Clock clock, std::string name)
    : Node(std::move(name)), _wait(1.0), _one_shot(one_shot), _clock(clock) {
    set_wait_time(wait_time);
    _update_callbacks();
}

Timer* Timer::after(Node* owner, double seconds, std::function<void()> fn, Clock clock) {
    if (!owner) return nullptr;
    auto* t = owner->add(std::make_unique<Timer>(seconds, true, clock));
    t->timeout.connect(t, [self = ObjectRef<Timer>(t), fn = std::move(fn)] {
        if (fn) fn();
        // `fn` may have freed the owner, and this timer with it.
        if (Timer* timer = self.get()) timer->queue_free();
    });
    t->start();
    return t;
}

void Timer::set_wait_time(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        Log::warn("SCENE ", "timer ", name(), ": wait time ", seconds, " refused");
        return;
    }
    _wait = seconds;
}

void Timer::set_clock(Clock clock) {
    _clock = clock;
    _update_callbacks();
}

void Timer::set_runs_while_paused(bool on) {
    set_process_mode(on ? ProcessMode::ALWAYS : ProcessMode::INHERIT);
}

void Timer::_update_callbacks() {
    set_fixed_process(_clock == Clock::FIXED);
    set_process(_clock == Clock::FRAME);
}

void Timer::start(double seconds) {
    if (seconds > 0.0) set_wait_time(seconds);
    _elapsed = 0.0;
    _running = true;
}

void Timer::on_ready() {
    if (_autostart && !_running) start();
}

void Timer::on_fixed_process(double delta) {
    if (_clock == Clock::FIXED) _advance(delta);
}

void Timer::on_process(double delta) {
    if (_clock == Clock::FRAME) _advance(delta);
}

void Timer::_advance(double delta) {
    if (!_running) return;
    _elapsed += delta;
    if (_elapsed + REACH_EPSILON < _wait) return;
    if (_one_shot) {
        _running = false;
        _elapsed = 0.0;
    } else {
        _elapsed -= _wait;
        // One firing per step: a frame far longer than the wait does not
        // burst, it just restarts the count.
        if (_elapsed + REACH_EPSILON >= _wait) _elapsed = 0.0;
        if (_elapsed < 0.0) _elapsed = 0.0;
    }
    timeout.emit();
}

}  // namespace qel
