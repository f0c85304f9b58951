#pragma once
// Start-up style scripts written as C++20 coroutines that wait frames,
// ticks, seconds or a signal between their steps:
//
//   Sequence Game::_intro() {
//       _show_banner();
//       co_await wait_seconds(1.5);
//       co_await wait_ticks(3);
//       _first_turn();
//   }
//   tree()->sequences().start(_intro(), this);   // dies with `this`
//
// A sequence runs up to its first wait when started. Waits on the fixed
// clock count ticks; the others count frames. A wait begun during a tick (or
// frame) counts from the next one, so wait_ticks(1) inside a fixed callback
// resumes at the end of the following tick, never of the same one.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/scene/Clock.h"
#include "platform/scene/Signal.h"

namespace qel {

class SequenceRunner;
struct SequenceEntry;

class Sequence {
public:
    struct promise_type {
        SequenceEntry* entry = nullptr;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

private:
    friend class SequenceRunner;
    explicit Sequence(Handle h) : _handle(h) {}
    Handle _handle;
};

enum class WaitKind { NONE, FRAMES, TICKS, FIXED_SECONDS, FRAME_SECONDS, SIGNAL };

// The waits. Zero or negative amounts do not suspend.
struct SequenceWait {
    WaitKind kind = WaitKind::NONE;
    std::int64_t count = 0;
    double seconds = 0.0;

    bool await_ready() const noexcept {
        return (kind == WaitKind::FRAMES || kind == WaitKind::TICKS) ? count <= 0 : !(seconds > 0.0);
    }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline SequenceWait wait_frames(std::int64_t n) { return {WaitKind::FRAMES, n, 0.0}; }
inline SequenceWait wait_ticks(std::int64_t n) { return {WaitKind::TICKS, n, 0.0}; }
// Seconds of frame time (scaled wall time) or, on Clock::FIXED, of ticks.
inline SequenceWait wait_seconds(double s, Clock clock = Clock::FRAME) {
    return {clock == Clock::FIXED ? WaitKind::FIXED_SECONDS : WaitKind::FRAME_SECONDS, 0, s};
}

// Waits for the next emission of a signal; resumes at the next tick or
// frame after it. The signal must outlive the wait.
template <typename... Args>
struct SignalWait {
    Signal<Args...>* signal;
    bool await_ready() const noexcept { return signal == nullptr; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
template <typename... Args>
SignalWait<Args...> wait_signal(Signal<Args...>& s) {
    return {&s};
}

}  // namespace qel

// The runner defines the signal wait, which needs it whole.
#include "platform/scene/SequenceRunner.h"
