/*
 * Keeps started coroutines in entries and moves them forward at the end of each tick and frame.
 * Starting one runs it up to its first wait; awaiting writes the wait into the entry through the
 * promise's entry pointer, and _step counts it down and resumes the coroutine when it is due.
 * Finished or cancelled entries are only marked dead, and _compact erases them once no step is
 * running.
 */
#include "platform/scene/SequenceRunner.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace qel {

namespace {
// Repeated subtraction can leave a tiny remainder; without this margin a 1.5 s wait at 60 ticks
// per second could take 91 ticks instead of 90.
constexpr double REACH_EPSILON = 1e-9;
}  // namespace

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, nullptr);
    }
    return *this;
}

Sequence::~Sequence() {
    if (_handle) _handle.destroy();
}

void SequenceWait::await_suspend(Sequence::Handle h) const { SequenceRunner::_begin_wait(h.promise().entry, *this); }

SequenceRunner::SequenceRunner() : _alive(std::make_shared<bool>(true)) {}

SequenceRunner::~SequenceRunner() {
    *_alive = false;
    for (auto& e : _entries)
        if (e->handle) e->handle.destroy();
}

bool SequenceRunner::start(Sequence sequence, Node* owner) {
    if (!sequence._handle) {
        Log::warn("SCENE ", "start: empty sequence");
        return false;
    }
    auto e = std::make_unique<SequenceEntry>();
    e->id = ++_next_id;
    e->runner = this;
    e->handle = std::exchange(sequence._handle, nullptr);
    e->handle.promise().entry = e.get();
    e->owner = owner;
    e->has_owner = owner != nullptr;
    SequenceEntry& ref = *e;
    _entries.push_back(std::move(e));
    ++_stepping;  // keep the entry in place while it runs
    _resume(ref);
    --_stepping;
    _compact();
    return true;
}

std::size_t SequenceRunner::running() const {
    std::size_t n = 0;
    for (const auto& e : _entries) n += e->dead ? 0 : 1;
    return n;
}

void SequenceRunner::cancel_owned_by(const Node* owner) {
    for (auto& e : _entries)
        if (!e->dead && e->has_owner && e->owner.get() == owner) _kill(*e);
    _compact();
}

void SequenceRunner::_begin_wait(SequenceEntry* e, const SequenceWait& wait) {
    e->kind = wait.kind;
    e->count = wait.count;
    e->seconds = wait.seconds;
    e->signalled = false;
    const bool on_ticks = wait.kind == WaitKind::TICKS || wait.kind == WaitKind::FIXED_SECONDS;
    // A wait begun in tick 5 must not count that tick: with wait_ticks(1), the end of tick 5 only
    // clears this flag and the end of tick 6 resumes.
    e->skip_once = on_ticks ? e->runner->_tick_open : e->runner->_frame_open;
}

void SequenceRunner::_begin_signal_wait(SequenceEntry* e) {
    e->kind = WaitKind::SIGNAL;
    e->signalled = false;
    e->skip_once = false;
}

// Only marks the entry, so a sequence does not run inside the emission; an id whose entry is gone
// matches nothing.
void SequenceRunner::_signal_fired(std::uint64_t id) {
    for (auto& e : _entries)
        if (e->id == id && !e->dead && e->kind == WaitKind::SIGNAL) e->signalled = true;
}

void SequenceRunner::_resume(SequenceEntry& e) {
    // Reset before resuming, because the coroutine may set its next wait inside resume().
    e.kind = WaitKind::NONE;
    e.handle.resume();
    if (e.handle.done()) _kill(e);
}

void SequenceRunner::_kill(SequenceEntry& e) {
    e.dead = true;
    if (e.handle) {
        // The handle is cleared first, so code run by the frame's destructors finds no handle to
        // destroy twice.
        Sequence::Handle h = std::exchange(e.handle, nullptr);
        h.destroy();
    }
}

void SequenceRunner::end_tick(double step) {
    // Closed first, so waits begun by sequences resumed below count from the next tick.
    _tick_open = false;
    _step(true, step);
}

void SequenceRunner::end_frame(double delta) {
    _frame_open = false;
    _step(false, delta);
}

void SequenceRunner::_step(bool tick, double delta) {
    ++_stepping;
    // Sequences started during this pass are appended past count and wait for the next one.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        SequenceEntry& e = *_entries[i];
        if (e.dead) continue;
        if (e.has_owner) {
            Node* owner = e.owner.get();
            if (!owner) {
                _kill(e);
                continue;
            }
            // A wait stands still while its owner cannot process.
            if (!owner->can_process()) continue;
        }
        bool due = false;
        switch (e.kind) {
            case WaitKind::NONE: break;
            case WaitKind::SIGNAL: due = e.signalled; break;
            case WaitKind::TICKS:
            case WaitKind::FIXED_SECONDS:
            case WaitKind::FRAMES:
            case WaitKind::FRAME_SECONDS: {
                const bool mine = (e.kind == WaitKind::TICKS || e.kind == WaitKind::FIXED_SECONDS) == tick;
                if (!mine) break;
                if (e.skip_once) {
                    e.skip_once = false;
                    break;
                }
                if (e.kind == WaitKind::TICKS || e.kind == WaitKind::FRAMES) {
                    // A count of 3 goes 2, 1, 0 and is due on the third step.
                    due = --e.count <= 0;
                } else {
                    e.seconds -= delta;
                    due = e.seconds <= REACH_EPSILON;
                }
                break;
            }
        }
        if (due) _resume(e);
    }
    --_stepping;
    _compact();
}

void SequenceRunner::_compact() {
    if (_stepping > 0) return;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->dead; }),
                   _entries.end());
}

}  // namespace qel
