/*
 * Drives a node tree through frames and ticks: run_frame turns wall time into a number of ticks,
 * run_frame_ticks runs them and then the frame callbacks, and a pending scene change comes last.
 * The callback lists come from one walk of the tree, redone only when _order_dirty is set and a
 * tick, a frame or a group lookup needs the order. Nodes that enter or leave set that flag, and a
 * leaving node also blanks its own list slots. Deferred calls and frees wait in queues that _flush
 * empties after each tick and after the frame callbacks.
 */
#include "platform/scene/SceneTree.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace qel {

namespace {

// Deferred calls may queue more deferred calls; they all run in the same
// flush, but a call that re-queues itself forever must not hang the loop.
constexpr int MAX_FLUSH_ROUNDS = 1000;

}  // namespace

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")), _sequences(std::make_unique<SequenceRunner>()) {
    _root->_propagate_enter(this);
    _root->_propagate_ready();
}

SceneTree::~SceneTree() {
    // Sequences go first (their frames may point at nodes); then the tree is
    // left with every hook before anything is destroyed, so exit hooks still
    // see a whole tree.
    _sequences.reset();
    _root->_propagate_exit();
    // Calls still queued, including those from the exit hooks just run, are dropped unrun while
    // the nodes they may refer to still exist.
    _deferred.clear();
    _frees.clear();
    _root.reset();
}

void SceneTree::set_fixed_rate(int ticks_per_second) {
    if (ticks_per_second < 1 || ticks_per_second > MAX_FIXED_RATE) {
        Log::warn("SCENE ", "fixed rate ", ticks_per_second, " refused (1 to ", MAX_FIXED_RATE, ")");
        return;
    }
    _fixed_rate = ticks_per_second;
}

void SceneTree::set_time_scale(double scale) {
    // The negated test also catches NaN, for which >= is false.
    if (!(scale >= 0.0) || !std::isfinite(scale)) {
        Log::warn("SCENE ", "time scale ", scale, " refused");
        return;
    }
    _time_scale = scale;
}

void SceneTree::set_max_steps_per_frame(int steps) {
    if (steps < 1) {
        Log::warn("SCENE ", "max steps per frame ", steps, " refused");
        return;
    }
    _max_steps = steps;
}

double SceneTree::tick_fraction() const {
    // At 60 ticks per second 0.005 s left over gives 0.3. Raising the rate can leave more than one
    // new step here: 0.015 s at rate 100 gives 1.5, which is cut to 1.
    const double f = _accumulator * _fixed_rate;
    return f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
}

void SceneTree::run_frame(double wall_delta) {
    if (!(wall_delta >= 0.0) || !std::isfinite(wall_delta)) wall_delta = 0.0;
    // At 60 ticks per second and scale 1, a 0.05 s frame gives 3 ticks; a 0.5 s frame has 30 due,
    // runs the default 8 and loses the remaining 22.
    _accumulator += wall_delta * _time_scale;
    const double step = fixed_step();
    int ticks = 0;
    // A small tolerance keeps 1/60 s frames from slipping a tick through
    // rounding of the accumulated sum.
    while (_accumulator + 1e-9 >= step && ticks < _max_steps) {
        _accumulator -= step;
        ++ticks;
    }
    if (_accumulator + 1e-9 >= step) _accumulator = 0.0;  // drop what we cannot catch up
    // The tolerance can take a step that is up to 1e-9 s short, which leaves the sum just below
    // zero.
    if (_accumulator < 0.0) _accumulator = 0.0;
    run_frame_ticks(ticks, wall_delta);
}

void SceneTree::run_frame_ticks(int ticks, double wall_delta) {
    if (!(wall_delta >= 0.0) || !std::isfinite(wall_delta)) wall_delta = 0.0;
    _sequences->begin_frame();
    for (int i = 0; i < ticks; ++i) run_tick();
    ++_frame_count;
    const double delta = wall_delta * _time_scale;
    if (_order_dirty) _rebuild_order();
    _run_list(_frame_list, false, delta);
    _sequences->end_frame(delta);
    _flush();
    apply_pending_scene_change();
}

void SceneTree::run_tick() {
    _in_tick = true;
    ++_tick_count;
    _sequences->begin_tick();
    if (_order_dirty) _rebuild_order();
    tick_started.emit();  // after the order is fixed: what it adds runs next tick
    const double step = fixed_step();
    _run_list(_fixed_list, true, step);
    // Added after the callbacks: in the first tick they read a fixed_time() of 0, while sequences
    // resumed by end_tick read one full step.
    _fixed_time += step;
    _sequences->end_tick(step);
    _in_tick = false;
    _flush();
    tick_finished.emit();
}

void SceneTree::_run_list(std::vector<Node*>& list, bool fixed, double delta) {
    // Entries of nodes that leave the tree meanwhile are nulled by
    // _on_node_exiting; nodes that join wait for the next rebuild.
    // The pause state is read per node: a callback may pause the tree.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node* n = list[i];
        if (!n || !process_mode_runs(n->_resolved_mode, _paused)) continue;
        // The flag is read again because an earlier callback may have switched this node off since
        // the list was built.
        if (fixed) {
            if (n->_fixed_process) n->on_fixed_process(delta);
        } else {
            if (n->_process) n->on_process(delta);
        }
    }
}

void SceneTree::_flush() {
    // Deferred calls first, then frees; exit hooks of freed nodes may queue
    // more calls, which run before the next frees.
    for (int round = 0; round < MAX_FLUSH_ROUNDS; ++round) {
        _flush_deferred();
        // A round that took any frees is followed by another: if a destroyed node's exit hook
        // defers a call, the next round runs it, and flushing ends once both queues are empty.
        if (!_flush_frees() && _deferred.empty()) return;
    }
    Log::warn("SCENE ", "deferred calls keep queueing more; ", _deferred.size(), " left for the next flush");
}

void SceneTree::_flush_deferred() {
    for (int round = 0; round < MAX_FLUSH_ROUNDS && !_deferred.empty(); ++round) {
        std::vector<Deferred> batch;
        // Swapping first lets a call queue more without disturbing this loop; the new ones form
        // the next batch, which keeps queue order.
        batch.swap(_deferred);
        for (auto& d : batch) {
            // The life record outlives its object, so it can be asked after destruction. A target
            // that is only queued for freeing still gets its call.
            if (d.has_target && (!d.target || d.target->state == LifeState::FREED)) continue;
            d.fn();
        }
    }
}

bool SceneTree::_flush_frees() {
    if (_frees.empty()) return false;
    std::vector<NodeRef<Node>> batch;
    batch.swap(_frees);
    for (auto& ref : batch) {
        Node* n = ref.get();
        if (!n) continue;  // an ancestor went first
        _destroy_node(n);
    }
    return true;
}

void SceneTree::_destroy_node(Node* node) {
    // The root is left to the destructor, and a node without a parent is not touched.
    if (node == _root.get()) return;
    if (Node* parent = node->parent()) {
        parent->remove_child(node).reset();
    }
}

void SceneTree::_queue_free(Node* node) { _frees.emplace_back(node); }

void SceneTree::call_deferred(std::function<void()> fn) {
    if (!fn) return;
    _deferred.push_back(Deferred{nullptr, false, std::move(fn)});
}

void SceneTree::call_deferred(const Object* target, std::function<void()> fn) {
    if (!fn) return;
    // A null target is recorded as a target with no life, so the flush drops the call; the
    // overload without a target has no such test.
    _deferred.push_back(Deferred{target ? target->life() : nullptr, true, std::move(fn)});
}

// --- order -------------------------------------------------------------------

void SceneTree::_collect(Node* node, std::int64_t& index, std::vector<Node*>& frame, std::vector<Node*>& fixed) {
    // Parents are numbered before their children: root 0, its first child 1, that child's own
    // child 2, the root's second child 3. Nodes without callbacks get a number too, since groups
    // sort by it.
    node->_tree_index = index++;
    node->_frame_slot = -1;
    node->_fixed_slot = -1;
    if (node->_process) frame.push_back(node);
    if (node->_fixed_process) fixed.push_back(node);
    for (const auto& c : node->children()) _collect(c.get(), index, frame, fixed);
}

void SceneTree::_sort_by_priority(std::vector<Node*>& list, std::vector<PriorityKey>& scratch) {
    // The list is in tree order already: a stable sort on the priority alone
    // keeps ties in tree order. Keys sit beside the pointers so comparing
    // never reads the nodes themselves; most trees use few priorities, so
    // an already sorted list is the common case.
    scratch.clear();
    scratch.reserve(list.size());
    bool sorted = true;
    for (Node* n : list) {
        // Priorities 0, 5, 0 clear the flag at the third node, and the sort gives 0, 0, 5 with the
        // two zeros still in tree order.
        if (!scratch.empty() && n->_priority < scratch.back().priority) sorted = false;
        scratch.push_back(PriorityKey{n->_priority, n});
    }
    if (sorted) return;
    std::stable_sort(scratch.begin(), scratch.end(),
                     [](const PriorityKey& a, const PriorityKey& b) { return a.priority < b.priority; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = scratch[i].node;
}

void SceneTree::_rebuild_order() {
    _frame_list.clear();
    _fixed_list.clear();
    std::int64_t index = 0;
    _collect(_root.get(), index, _frame_list, _fixed_list);
    _sort_by_priority(_frame_list, _sort_scratch);
    _sort_by_priority(_fixed_list, _sort_scratch);
    // Slots are known only after sorting. They let a leaving node find its entry without a search.
    for (std::size_t i = 0; i < _frame_list.size(); ++i) _frame_list[i]->_frame_slot = static_cast<int>(i);
    for (std::size_t i = 0; i < _fixed_list.size(); ++i) _fixed_list[i]->_fixed_slot = static_cast<int>(i);
    for (auto& [name, group] : _groups) group.stale = true;
    _order_dirty = false;
}

// --- membership --------------------------------------------------------------

void SceneTree::_on_node_entered(Node* node) {
    _order_dirty = true;
    for (const auto& g : node->_groups) _group_join(node, g);
    node_added.emit(node);
}

void SceneTree::_on_node_exiting(Node* node) {
    _order_dirty = true;
    // Entries are blanked, not erased, so the positions a running loop relies on do not shift.
    // Comparing the entry with the node guards against a slot that no longer matches the list.
    if (node->_frame_slot >= 0 && static_cast<std::size_t>(node->_frame_slot) < _frame_list.size() &&
        _frame_list[static_cast<std::size_t>(node->_frame_slot)] == node)
        _frame_list[static_cast<std::size_t>(node->_frame_slot)] = nullptr;
    if (node->_fixed_slot >= 0 && static_cast<std::size_t>(node->_fixed_slot) < _fixed_list.size() &&
        _fixed_list[static_cast<std::size_t>(node->_fixed_slot)] == node)
        _fixed_list[static_cast<std::size_t>(node->_fixed_slot)] = nullptr;
    node->_frame_slot = -1;
    node->_fixed_slot = -1;
    if (_broadcast_depth > 0) _exited_in_broadcast.push_back(node);
    for (const auto& g : node->_groups) _group_leave(node, g);
    node_removed.emit(node);
}

void SceneTree::_group_join(Node* node, const std::string& group) {
    auto it = _groups.find(group);
    if (it == _groups.end()) it = _groups.emplace(group, Group{}).first;
    it->second.members.push_back(node);
    it->second.stale = true;
}

void SceneTree::_group_leave(Node* node, const std::string& group) {
    auto it = _groups.find(group);
    if (it == _groups.end()) return;
    auto& members = it->second.members;
    members.erase(std::remove(members.begin(), members.end(), node), members.end());
    it->second.stale = true;
    if (members.empty()) _groups.erase(it);
}

const std::vector<Node*>& SceneTree::_sorted_members(Group& g) {
    // This must precede the stale test, because a rebuild marks every group stale.
    if (_order_dirty) _rebuild_order();
    if (g.stale) {
        g.sorted = g.members;
        std::stable_sort(g.sorted.begin(), g.sorted.end(),
                         [](const Node* a, const Node* b) { return a->_tree_index < b->_tree_index; });
        g.abilities.clear();
        g.stale = false;
    }
    return g.sorted;
}

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) {
    auto it = _groups.find(group);
    if (it == _groups.end()) return {};
    return _sorted_members(it->second);
}

std::vector<SceneTree::AbilityMember> SceneTree::_ability_members(std::string_view group, const std::type_info& type,
                                                                  void* (*cast)(Node*)) {
    auto it = _groups.find(group);
    if (it == _groups.end()) return {};
    Group& g = it->second;
    const std::vector<Node*>& sorted = _sorted_members(g);
    for (const AbilityList& list : g.abilities)
        if (*list.type == type) return list.members;
    AbilityList list{&type, {}};
    // The cast returns the address of the interface part, which may differ from the node's own, so
    // the result may only be turned back into that same interface type.
    for (Node* n : sorted)
        if (void* ability = cast(n)) list.members.push_back(AbilityMember{n, ability});
    g.abilities.push_back(std::move(list));
    return g.abilities.back().members;
}

bool SceneTree::_exited_since(std::size_t from, const Node* node) const {
    // A nested broadcast starts at its own mark: if 3 exits were recorded before it began, it
    // looks from index 3 on.
    return std::find(_exited_in_broadcast.begin() + static_cast<std::ptrdiff_t>(from), _exited_in_broadcast.end(),
                     node) != _exited_in_broadcast.end();
}

Node* SceneTree::first_node_in_group(std::string_view group) {
    auto nodes = nodes_in_group(group);
    return nodes.empty() ? nullptr : nodes.front();
}

std::size_t SceneTree::group_size(std::string_view group) const {
    auto it = _groups.find(group);
    return it == _groups.end() ? 0 : it->second.members.size();
}

// --- singletons and scenes ---------------------------------------------------

Node* SceneTree::add_singleton(std::unique_ptr<Node> node) {
    if (!node) return nullptr;
    if (singleton(node->name())) {
        Log::warn("SCENE ", "singleton ", node->name(), " exists already");
        return nullptr;
    }
    // Singletons sit before the current scene so they tick first among
    // equal priorities.
    int at = 0;
    for (const auto& ref : _singletons)
        if (Node* s = ref.get(); s && s->parent() == _root.get()) at = std::max(at, s->index_in_parent() + 1);
    Node* added = _root->add_child(std::move(node), at);
    if (added) _singletons.emplace_back(added);
    return added;
}

Node* SceneTree::singleton(std::string_view name) const {
    for (const auto& ref : _singletons)
        if (Node* s = ref.get(); s && s->name() == name) return s;
    return nullptr;
}

void SceneTree::change_scene(SceneFactory factory) {
    if (!factory) {
        Log::warn("SCENE ", "change_scene: no scene given");
        return;
    }
    // The last request before the change wins, so the other kind of pending scene is discarded.
    _pending_factory = std::move(factory);
    _pending_scene.reset();
    _scene_change_pending = true;
}

void SceneTree::change_scene_to(std::unique_ptr<Node> scene) {
    if (!scene) {
        Log::warn("SCENE ", "change_scene_to: no scene given");
        return;
    }
    // The factory is tested first when the change is applied, so an old one left here would win
    // over this scene.
    _pending_factory = nullptr;
    _pending_scene = std::move(scene);
    _scene_change_pending = true;
}

bool SceneTree::reload_current_scene() {
    if (!_current_factory) {
        Log::warn("SCENE ", "reload_current_scene: the current scene was not made by a factory");
        return false;
    }
    // A copy, not a move: the current factory must survive if this call makes nothing.
    _pending_factory = _current_factory;
    _pending_scene.reset();
    _scene_change_pending = true;
    return true;
}

void SceneTree::apply_pending_scene_change() {
    if (!_scene_change_pending) return;
    // Cleared before any hook runs, so a change asked for by the old scene's exit hooks stays
    // pending for the next call.
    _scene_change_pending = false;
    std::unique_ptr<Node> next;
    if (_pending_factory) {
        next = _pending_factory();
        if (!next) {
            Log::warn("SCENE ", "scene factory made nothing; current scene kept");
            _pending_factory = nullptr;
            return;
        }
        _current_factory = std::move(_pending_factory);
        // A moved-from std::function has an unspecified value, and the next change tests this one.
        _pending_factory = nullptr;
    } else {
        next = std::move(_pending_scene);
        _current_factory = nullptr;
        if (!next) return;
    }
    if (Node* old = _current_scene.get()) _destroy_node(old);
    // Exit hooks of the old scene may have queued work: it runs before the
    // new scene enters.
    _flush();
    _current_scene = _root->add_child(std::move(next));
    scene_changed.emit();
}

}  // namespace qel
