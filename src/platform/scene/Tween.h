#pragma once
// Animates values through setters over time. Steps run one after another;
// parallel() makes the next tweener join the step of the previous one.
// Each tweener has its own delay, duration and easing. The last write of a
// value tweener is exactly its end value, whatever the easing and the step
// size. When every step is done, `finished` is emitted and (by default) the
// tween frees itself.
//
//   Tween* tw = Tween::create(this);
//   tw->tween_value<double>([this](double a) { _alpha = a; }, 0.0, 1.0, 0.3).set_trans(Trans::QUAD);
//   tw->parallel().tween_value<Vector2>(set_pos, from, to, 0.3);
//   tw->tween_interval(1.0);
//   tw->tween_callback([this] { queue_free(); });
//
// A tween is a child node of what it animates, so it dies with it and
// pauses with it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Clock.h"
#include "platform/scene/Easing.h"
#include "platform/scene/Node.h"
#include "platform/scene/Signal.h"

namespace qel {

// Interpolation of a tweened value; overload for other value types.
template <typename T>
T tween_lerp(const T& from, const T& to, double t) {
    return static_cast<T>(from + (to - from) * t);
}

class Tweener {
public:
    Tweener& set_delay(double seconds);
    Tweener& set_trans(Trans trans) {
        _trans = trans;
        return *this;
    }
    Tweener& set_ease(Ease ease) {
        _ease = ease;
        return *this;
    }
    double delay() const { return _delay; }
    double duration() const { return _duration; }

private:
    friend class Tween;
    double _delay = 0.0;
    double _duration = 0.0;
    Trans _trans = Trans::LINEAR;
    Ease _ease = Ease::IN_OUT;
    // eased progress, and whether this is the final write
    std::function<void(double, bool)> _apply;
    std::function<void()> _callback;
    bool _done = false;
};

class Tween : public Node {
public:
    explicit Tween(Clock clock = Clock::FRAME, std::string name = "Tween");

    // A tween as a child of `owner`, running on `clock`.
    static Tween* create(Node* owner, Clock clock = Clock::FRAME);

    template <typename T>
    Tweener& tween_value(std::function<void(const T&)> setter, T from, T to, double duration) {
        Tweener& tw = _add(duration);
        tw._apply = [setter = std::move(setter), from, to](double t, bool final_write) {
            if (setter) setter(final_write ? to : tween_lerp(from, to, t));
        };
        return tw;
    }
    Tweener& tween_interval(double seconds);
    Tweener& tween_callback(std::function<void()> fn);

    // The next tweener runs together with the previous one.
    Tween& parallel() {
        _join_next = true;
        return *this;
    }
    // Every following tweener joins the current step.
    Tween& set_parallel(bool all = true) {
        _all_parallel = all;
        return *this;
    }
    // Defaults for tweeners added afterwards.
    Tween& set_trans(Trans trans) {
        _default_trans = trans;
        return *this;
    }
    Tween& set_ease(Ease ease) {
        _default_ease = ease;
        return *this;
    }
    Tween& set_free_when_finished(bool on) {
        _free_when_finished = on;
        return *this;
    }

    void pause() { _playing = false; }
    void play() { _playing = !_finished; }
    // Stops for good without emitting `finished`.
    void kill();
    bool is_running() const { return _playing && !_finished; }
    bool is_finished() const { return _finished; }
    double total_duration() const;

    // Advances by `delta` seconds; the callbacks call it. Public so a
    // caller can drive a tween that is not in a tree.
    void advance(double delta);

    Signal<> finished;

protected:
    void on_fixed_process(double delta) override;
    void on_process(double delta) override;

private:
    struct Step {
        std::vector<std::unique_ptr<Tweener>> tweeners;
        double length() const;
    };
    Tweener& _add(double duration);
    // False when the tween was destroyed meanwhile.
    bool _run_step(std::size_t index, double elapsed);

    Clock _clock;
    std::vector<Step> _steps;
    std::size_t _current = 0;
    double _elapsed = 0.0;
    Trans _default_trans = Trans::LINEAR;
    Ease _default_ease = Ease::IN_OUT;
    bool _join_next = false;
    bool _all_parallel = false;
    bool _playing = true;
    bool _finished = false;
    bool _free_when_finished = true;
};

}  // namespace qel
