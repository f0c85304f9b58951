#pragma once
// The loop that drives a tree of Nodes.
//
// One frame (run_frame): the scaled wall time is added to the fixed clock's
// accumulator and every whole step due runs as a tick (at most
// max_steps_per_frame; the rest is dropped so a stall never snowballs), then
// the per-frame callbacks run with the scaled frame delta, then the scene
// change asked for during the frame happens.
//
// One tick (run_tick): `tick_started` (input takes its per-tick snapshot
// there), then the fixed-rate callbacks of every node that can process,
// by priority (lower first) then tree order; then the fixed-clock services
// (timers, tweens, sequences); then the deferred calls queued so far, in queue
// order (calls they queue run in the same flush); then the queued frees.
// Deferred calls and frees are flushed after every tick, not once per frame,
// so several ticks in one frame (catch-up, re-simulation) behave exactly like
// the same ticks in separate frames. Nodes added during a tick first run in
// the next one.
//
// Nothing here iterates over unordered containers or pointer values: every
// order is tree order, priority, insertion or queue order.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/SequenceRunner.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Signal.h"

namespace qel {

class SceneTree {
public:
    static constexpr int DEFAULT_FIXED_RATE = 60;
    static constexpr int DEFAULT_MAX_STEPS = 8;
    static constexpr int MAX_FIXED_RATE = 10000;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return _root.get(); }

    // --- clock ------------------------------------------------------------
    // Ticks per second of game time; the fixed callbacks get 1/rate.
    void set_fixed_rate(int ticks_per_second);
    int fixed_rate() const { return _fixed_rate; }
    double fixed_step() const { return 1.0 / _fixed_rate; }
    // Scales wall time before it reaches the fixed accumulator and the frame
    // delta. 0 stops both clocks; negative values are refused.
    void set_time_scale(double scale);
    double time_scale() const { return _time_scale; }
    void set_max_steps_per_frame(int steps);
    int max_steps_per_frame() const { return _max_steps; }
    // Ticks begun so far: inside a tick's callbacks, the number of that tick.
    std::int64_t tick_count() const { return _tick_count; }
    std::int64_t frame_count() const { return _frame_count; }
    bool in_tick() const { return _in_tick; }
    // Sum of the fixed steps run so far (seconds of game time).
    double fixed_time() const { return _fixed_time; }
    // How far the clock is into its next tick, 0 to 1: what drawing
    // interpolates moving things by between two ticks.
    double tick_fraction() const;

    // --- drivers ----------------------------------------------------------
    // One displayed frame of `wall_delta` wall seconds.
    void run_frame(double wall_delta);
    // One frame that runs exactly `ticks` ticks whatever the accumulator
    // holds (headless runs, re-simulation), then the frame callbacks.
    void run_frame_ticks(int ticks, double wall_delta);
    // One tick alone.
    void run_tick();

    // --- pause ------------------------------------------------------------
    void set_paused(bool paused) { _paused = paused; }
    bool is_paused() const { return _paused; }

    // --- deferred calls ---------------------------------------------------
    void call_deferred(std::function<void()> fn);
    // Skipped when `target` is destroyed before the flush.
    void call_deferred(const Object* target, std::function<void()> fn);
    std::size_t deferred_pending() const { return _deferred.size(); }

    // --- groups -----------------------------------------------------------
    // Members in tree order.
    std::vector<Node*> nodes_in_group(std::string_view group);
    Node* first_node_in_group(std::string_view group);
    std::size_t group_size(std::string_view group) const;
    bool has_group(std::string_view group) const { return group_size(group) > 0; }
    // Calls `fn(I&)` on every member (tree order) that offers the ability I.
    // Members that leave the tree (or are destroyed) during the broadcast
    // are skipped; members that join first hear the next one. Returns the
    // calls made. Which members offer I is worked out once and kept until
    // the group or the tree order changes.
    template <typename I, typename F>
    int call_group(std::string_view group, F&& fn) {
        const std::vector<AbilityMember> members =
            _ability_members(group, typeid(I), [](Node* n) -> void* { return dynamic_cast<I*>(n); });
        ++_broadcast_depth;
        const std::size_t exits_before = _exited_in_broadcast.size();
        int calls = 0;
        for (const AbilityMember& m : members) {
            if (_exited_in_broadcast.size() != exits_before && _exited_since(exits_before, m.node)) continue;
            fn(*static_cast<I*>(m.ability));
            ++calls;
        }
        if (--_broadcast_depth == 0) _exited_in_broadcast.clear();
        return calls;
    }

    // --- singletons and scenes --------------------------------------------
    // Process-wide objects under the root, before the current scene; they
    // outlive scene changes. Refused (null) when the name is taken.
    Node* add_singleton(std::unique_ptr<Node> node);
    Node* singleton(std::string_view name) const;
    template <typename T>
    T* singleton_as(std::string_view name) const {
        return dynamic_cast<T*>(singleton(name));
    }

    using SceneFactory = std::function<std::unique_ptr<Node>()>;
    // Replaces the current scene at the end of the frame (or at the end of
    // the next run_tick when driven tick by tick). The factory is kept for
    // reload_current_scene.
    void change_scene(SceneFactory factory);
    void change_scene_to(std::unique_ptr<Node> scene);
    bool reload_current_scene();
    Node* current_scene() const { return _current_scene.get(); }
    // Applies a pending scene change now (drivers call it; tests may too).
    void apply_pending_scene_change();

    // --- sequences --------------------------------------------------------
    // Coroutine scripts; their tick waits advance after the fixed callbacks
    // of each tick, their frame waits after the frame callbacks.
    SequenceRunner& sequences() { return *_sequences; }
    bool start_sequence(Sequence sequence, Node* owner = nullptr) {
        return _sequences->start(std::move(sequence), owner);
    }

    // --- events -----------------------------------------------------------
    Signal<Node*> node_added;    // every node entering the tree, parent first
    Signal<Node*> node_removed;  // every node leaving it, children first
    Signal<> tick_started;       // before a tick's fixed callbacks (input snapshots)
    Signal<> tick_finished;      // after a tick's flushes
    Signal<> scene_changed;

    // Used by Node.
    void _on_node_entered(Node* node);
    void _on_node_exiting(Node* node);
    void _structure_dirty() { _order_dirty = true; }
    void _queue_free(Node* node);

private:
    struct AbilityMember {
        Node* node;
        void* ability;  // the node as the interface asked for
    };
    struct AbilityList {
        const std::type_info* type;
        std::vector<AbilityMember> members;
    };
    struct Group {
        std::vector<Node*> members;  // insertion order
        std::vector<Node*> sorted;   // tree order, rebuilt when stale
        std::vector<AbilityList> abilities;  // dropped with `sorted`
        bool stale = true;
    };
    const std::vector<Node*>& _sorted_members(Group& g);
    std::vector<AbilityMember> _ability_members(std::string_view group, const std::type_info& type,
                                                void* (*cast)(Node*));
    bool _exited_since(std::size_t from, const Node* node) const;
    struct Deferred {
        std::shared_ptr<const ObjectLife> target;
        bool has_target = false;
        std::function<void()> fn;
    };

    struct PriorityKey {
        int priority;
        Node* node;
    };
    static void _sort_by_priority(std::vector<Node*>& list, std::vector<PriorityKey>& scratch);
    static void _collect(Node* node, std::int64_t& index, std::vector<Node*>& frame, std::vector<Node*>& fixed);
    void _rebuild_order();
    void _run_list(std::vector<Node*>& list, bool fixed, double delta);
    void _flush();
    void _flush_deferred();
    bool _flush_frees();
    void _group_join(Node* node, const std::string& group);
    void _group_leave(Node* node, const std::string& group);
    void _destroy_node(Node* node);
    friend class Node;

    std::unique_ptr<Node> _root;
    std::unique_ptr<SequenceRunner> _sequences;
    int _fixed_rate = DEFAULT_FIXED_RATE;
    double _time_scale = 1.0;
    int _max_steps = DEFAULT_MAX_STEPS;
    double _accumulator = 0.0;
    double _fixed_time = 0.0;
    std::int64_t _tick_count = 0;
    std::int64_t _frame_count = 0;
    bool _in_tick = false;
    bool _paused = false;

    bool _order_dirty = true;
    std::vector<Node*> _frame_list;
    std::vector<Node*> _fixed_list;
    std::vector<PriorityKey> _sort_scratch;
    std::map<std::string, Group, std::less<>> _groups;

    // Nodes that left the tree while a broadcast runs: it skips them, also
    // when a new node took the same address meanwhile.
    int _broadcast_depth = 0;
    std::vector<const Node*> _exited_in_broadcast;

    std::vector<Deferred> _deferred;
    std::vector<NodeRef<Node>> _frees;

    std::vector<NodeRef<Node>> _singletons;
    NodeRef<Node> _current_scene;
    SceneFactory _current_factory;
    SceneFactory _pending_factory;
    std::unique_ptr<Node> _pending_scene;
    bool _scene_change_pending = false;
};

}  // namespace qel
