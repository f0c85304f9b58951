#pragma once
// An object of the scene tree. A node owns its children (in order) and is
// owned by its parent; the tree's root is owned by the SceneTree. Tree order
// is depth-first pre-order: a parent before its children, children in their
// order. Names are unique among siblings, so paths ("HUD/MinimapAnchor/Minimap")
// name one node.
//
// Callbacks are opt-in: set_process(true) for the per-frame callback,
// set_fixed_process(true) for the fixed-rate one. Freeing is queued
// (queue_free) and happens after the current tick; free_now destroys at once.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Object.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ProcessMode.h"
#include "platform/scene/Signal.h"

namespace qel {

class SceneTree;

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // --- naming -----------------------------------------------------------
    const std::string& name() const { return _name; }
    // Renames; a clash with a sibling gets a number appended ("Puff2").
    void set_name(std::string name);

    // --- hierarchy --------------------------------------------------------
    Node* parent() const { return _parent; }
    std::size_t child_count() const { return _children.size(); }
    Node* child(std::size_t index) const;
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    // Position among the parent's children, -1 without a parent.
    int index_in_parent() const;

    // Adds at the end (index -1), at the front (0) or before `index`.
    // Returns the child, null when the child is refused (null, already
    // parented, or an ancestor of this node).
    Node* add_child(std::unique_ptr<Node> child, int index = -1);
    Node* add_child_front(std::unique_ptr<Node> child) { return add_child(std::move(child), 0); }
    template <typename T>
    T* add(std::unique_ptr<T> child, int index = -1) {
        T* raw = child.get();
        return add_child(std::move(child), index) ? raw : nullptr;
    }
    template <typename T, typename... A>
    T* make_child(A&&... args) {
        return add(std::make_unique<T>(std::forward<A>(args)...));
    }

    // Moves a child to a new index among its siblings.
    bool move_child(Node* child, int index);
    // Takes a child out (leaving the tree) and hands it back to the caller.
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves this node under another parent, keeping it alive.
    bool reparent(Node* new_parent, int index = -1);

    // Direct child by name.
    Node* find_child(std::string_view name) const;
    // Relative path ("HUD/Minimap", "..", "../Water"), or absolute from the
    // tree's root ("/root/Game/HUD"). Null when any step is missing.
    Node* get_node(std::string_view path) const;
    template <typename T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    // First descendant (tree order, not this node) with the name.
    Node* find_descendant(std::string_view name) const;
    Node* find_descendant_if(const std::function<bool(const Node&)>& pred) const;
    bool is_ancestor_of(const Node* other) const;
    // "/root/Game/HUD" inside a tree, else the path from the topmost node.
    std::string path() const;

    // --- tree membership and lifetime -------------------------------------
    bool is_inside_tree() const { return _tree != nullptr; }
    SceneTree* tree() const { return _tree; }
    // Frees this node and its children after the current tick. Outside a
    // tree it frees at once (when it has a parent to take it from).
    void queue_free();
    // Destroys this node and its children now. The caller must not touch it
    // afterwards.
    void free_now();

    // Runs `fn` after the current tick's callbacks, unless this node is
    // destroyed first.
    void call_deferred(std::function<void()> fn);

    // --- callbacks --------------------------------------------------------
    void set_process(bool on);
    bool is_processing() const { return _process; }
    void set_fixed_process(bool on);
    bool is_fixed_processing() const { return _fixed_process; }
    // Lower runs first; equal priorities run in tree order.
    void set_process_priority(int priority);
    int process_priority() const { return _priority; }

    void set_process_mode(ProcessMode mode);
    ProcessMode process_mode() const { return _process_mode; }
    // The mode after INHERIT is resolved through the parents.
    ProcessMode resolved_process_mode() const { return _resolved_mode; }
    // Whether the callbacks would run now, given the tree's pause.
    bool can_process() const;

    // --- groups -----------------------------------------------------------
    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return _groups; }

    // --- tags -------------------------------------------------------------
    void set_tag(const std::string& key, nlohmann::json value);
    bool has_tag(std::string_view key) const;
    // The tag, or null json when missing.
    const nlohmann::json& get_tag(std::string_view key) const;
    nlohmann::json get_tag(std::string_view key, nlohmann::json fallback) const;
    bool remove_tag(std::string_view key);
    const nlohmann::json& tags() const { return _tags; }

    // --- events -----------------------------------------------------------
    Signal<> tree_entered;
    Signal<> ready;
    Signal<> tree_exiting;
    Signal<> renamed;

protected:
    // Called in tree order when entering a tree (parent first).
    virtual void on_enter_tree() {}
    // Called once, the first time the node enters a tree, after its children.
    virtual void on_ready() {}
    // Called when leaving the tree, children first.
    virtual void on_exit_tree() {}
    virtual void on_process(double delta) { (void)delta; }
    virtual void on_fixed_process(double delta) { (void)delta; }
    // A child was added, removed or moved (also when not in a tree).
    virtual void on_children_changed() {}

private:
    friend class SceneTree;

    std::string _unique_child_name(std::string wanted, const Node* except);
    void _propagate_enter(SceneTree* tree);
    void _propagate_ready();
    void _propagate_exit();
    void _resolve_mode();
    void _structure_changed();

    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    // Children by name (names are unique among siblings), and the next
    // number to try per name stem when a name clashes.
    std::map<std::string, Node*, std::less<>> _child_by_name;
    std::map<std::string, int, std::less<>> _next_suffix;
    SceneTree* _tree = nullptr;

    std::vector<std::string> _groups;
    nlohmann::json _tags;

    ProcessMode _process_mode = ProcessMode::INHERIT;
    ProcessMode _resolved_mode = ProcessMode::PAUSABLE;
    int _priority = 0;
    bool _process = false;
    bool _fixed_process = false;
    bool _ready_done = false;

    // Kept by the tree: position in tree order and in its callback lists.
    std::int64_t _tree_index = 0;
    int _frame_slot = -1;
    int _fixed_slot = -1;
};

}  // namespace qel
