#pragma once
// Keeps the running sequences of a SceneTree and resumes them when their
// waits are over, in the order they were started. A sequence with an owner
// node is destroyed (never resumed) once the owner is freed, and its waits
// do not advance while the owner cannot process (pause).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Sequence.h"

namespace qel {

struct SequenceEntry {
    std::uint64_t id = 0;
    SequenceRunner* runner = nullptr;
    Sequence::Handle handle;
    NodeRef<Node> owner;
    bool has_owner = false;
    WaitKind kind = WaitKind::NONE;
    std::int64_t count = 0;
    double seconds = 0.0;
    bool skip_once = false;  // begun inside the step that is running now
    bool signalled = false;
    bool dead = false;
};

class SequenceRunner {
public:
    SequenceRunner();
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the sequence up to its first wait now. Returns false (and drops
    // it) for an empty sequence.
    bool start(Sequence sequence, Node* owner = nullptr);
    std::size_t running() const;
    // Destroys every sequence owned by `owner` without resuming it.
    void cancel_owned_by(const Node* owner);

    // Called by the tree.
    void begin_tick() { _tick_open = true; }
    void end_tick(double step);
    void begin_frame() { _frame_open = true; }
    void end_frame(double delta);

    // Used by the waits.
    static void _begin_wait(SequenceEntry* entry, const SequenceWait& wait);
    static void _begin_signal_wait(SequenceEntry* entry);
    static std::uint64_t _entry_id(const SequenceEntry* entry) { return entry->id; }
    static SequenceRunner* _runner_of(const SequenceEntry* entry) { return entry->runner; }
    static std::shared_ptr<bool> _alive_token(const SequenceRunner* runner) { return runner->_alive; }
    void _signal_fired(std::uint64_t id);

private:
    void _step(bool tick, double delta);
    void _resume(SequenceEntry& e);
    void _kill(SequenceEntry& e);
    void _compact();

    std::vector<std::unique_ptr<SequenceEntry>> _entries;
    std::shared_ptr<bool> _alive;
    std::uint64_t _next_id = 0;
    int _stepping = 0;
    bool _tick_open = false;
    bool _frame_open = false;
};

}  // namespace qel

namespace qel {

template <typename... Args>
void SignalWait<Args...>::await_suspend(Sequence::Handle h) const {
    SequenceEntry* entry = h.promise().entry;
    SequenceRunner::_begin_signal_wait(entry);
    std::uint64_t id = SequenceRunner::_entry_id(entry);
    SequenceRunner* runner = SequenceRunner::_runner_of(entry);
    std::shared_ptr<bool> alive = SequenceRunner::_alive_token(runner);
    signal->connect_once([runner, id, alive](const Args&...) {
        if (*alive) runner->_signal_fired(id);
    });
}

}  // namespace qel
