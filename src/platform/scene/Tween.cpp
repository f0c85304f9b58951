#include "platform/scene/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace qel {

namespace {
// Sums of fixed steps land a hair below round durations; the tolerance ends
// such a tweener on the step that reaches its end.
constexpr double REACH_EPSILON = 1e-9;
}  // namespace

Tweener& Tweener::set_delay(double seconds) {
    if (seconds >= 0.0 && std::isfinite(seconds)) _delay = seconds;
    return *this;
}

Tween::Tween(Clock clock, std::string name) : Node(std::move(name)), _clock(clock) {
    set_fixed_process(clock == Clock::FIXED);
    set_process(clock == Clock::FRAME);
}

Tween* Tween::create(Node* owner, Clock clock) {
    if (!owner) return nullptr;
    return owner->add(std::make_unique<Tween>(clock));
}

Tweener& Tween::_add(double duration) {
    if (!(duration >= 0.0) || !std::isfinite(duration)) {
        Log::warn("SCENE ", "tween ", name(), ": duration ", duration, " taken as 0");
        duration = 0.0;
    }
    const bool join = !_steps.empty() && (_join_next || _all_parallel) && _current < _steps.size();
    _join_next = false;
    if (!join) _steps.emplace_back();
    auto tw = std::make_unique<Tweener>();
    tw->_duration = duration;
    tw->_trans = _default_trans;
    tw->_ease = _default_ease;
    Tweener& out = *tw;
    _steps.back().tweeners.push_back(std::move(tw));
    if (_finished) _finished = false;  // tweeners added after the end run too
    return out;
}

Tweener& Tween::tween_interval(double seconds) { return _add(seconds); }

Tweener& Tween::tween_callback(std::function<void()> fn) {
    Tweener& tw = _add(0.0);
    tw._callback = std::move(fn);
    return tw;
}

void Tween::kill() {
    _playing = false;
    _finished = true;
}

double Tween::Step::length() const {
    double len = 0.0;
    for (const auto& t : tweeners) len = std::max(len, t->_delay + t->_duration);
    return len;
}

double Tween::total_duration() const {
    double total = 0.0;
    for (const auto& s : _steps) total += s.length();
    return total;
}

bool Tween::_run_step(std::size_t index, double elapsed) {
    ObjectRef<Tween> self = this;
    // By index, fetching the step again after every call: a setter or
    // callback may add tweeners (growing the step list), kill the tween or
    // free it together with what it animates.
    for (std::size_t i = 0; i < _steps[index].tweeners.size(); ++i) {
        Tweener& tw = *_steps[index].tweeners[i];
        if (tw._done || elapsed + REACH_EPSILON < tw._delay) continue;
        const double local = std::max(0.0, elapsed - tw._delay);
        const bool final_write = local + REACH_EPSILON >= tw._duration;
        if (final_write) tw._done = true;
        if (tw._apply) {
            const double t = final_write ? 1.0 : local / tw._duration;
            tw._apply(Easing::apply(tw._trans, tw._ease, t), final_write);
            if (!self.is_valid()) return false;
        }
        if (final_write && tw._callback) {
            tw._callback();
            if (!self.is_valid()) return false;
        }
        if (_finished) return true;  // killed
    }
    return true;
}

void Tween::advance(double delta) {
    if (!_playing || _finished) return;
    _elapsed += delta;
    ObjectRef<Tween> self = this;
    while (_current < _steps.size()) {
        if (!_run_step(_current, _elapsed) || _finished) return;
        // Measured after the calls, which may have joined tweeners to it.
        const double len = _steps[_current].length();
        if (_elapsed + REACH_EPSILON < len) return;
        _elapsed = std::max(0.0, _elapsed - len);  // the rest carries into the next step
        ++_current;
    }
    _finished = true;
    _playing = false;
    finished.emit();
    if (!self.is_valid()) return;
    if (_free_when_finished) queue_free();
}

void Tween::on_fixed_process(double delta) {
    if (_clock == Clock::FIXED) advance(delta);
}

void Tween::on_process(double delta) {
    if (_clock == Clock::FRAME) advance(delta);
}

}  // namespace qel
