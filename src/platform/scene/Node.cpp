/*
 * Builds and edits a tree of named nodes, keeping the owning child list, the name map, the parent
 * pointers and the resolved modes in step. Adding links the child first, then runs enter hooks
 * parent first and ready hooks children first; removing runs the exit hooks while the links still
 * hold, then unlinks. Structure edits end in _structure_changed, which tells the node and marks
 * its tree dirty. Hooks may edit the tree while it is being walked, so the propagate loops go by
 * index and look at the list afresh on each step.
 */
#include "platform/scene/Node.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {

std::string clean_name(std::string name) {
    // '/' separates path steps and '.' alone means "this node": neither can
    // be part of a name that paths must find.
    std::replace(name.begin(), name.end(), '/', '_');
    // ".." would be taken by get_node as a step to the parent, and an empty step is skipped there,
    // so neither could be found as a name.
    if (name.empty() || name == "." || name == "..") name = "Node";
    return name;
}

}  // namespace

Node::Node(std::string name) : _name(clean_name(std::move(name))), _tags(nlohmann::json::object()) {}

Node::~Node() {
    // Normal frees leave the tree first (with their hooks). A node destroyed
    // while still registered, e.g. by its tree's destructor, unregisters
    // quietly so nothing keeps a dangling pointer.
    if (_tree) {
        // The children are still whole objects and get their exit hooks. This node's own
        // on_exit_tree is not called: the derived part that would override it is already
        // destroyed.
        for (auto& c : _children) c->_propagate_exit();
        _tree->_on_node_exiting(this);
        _tree = nullptr;
    }
    _child_by_name.clear();
    _children.clear();
}

void Node::set_name(std::string name) {
    name = clean_name(std::move(name));
    // Passing this node as the exception keeps its own map entry from counting as a clash.
    if (_parent) name = _parent->_unique_child_name(std::move(name), this);
    if (name == _name) return;
    if (_parent) {
        // The map is keyed by the old name, so the entry must go before _name is overwritten.
        _parent->_child_by_name.erase(_name);
        _parent->_child_by_name.emplace(name, this);
    }
    _name = std::move(name);
    renamed.emit();
}

Node* Node::child(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

int Node::index_in_parent() const {
    if (!_parent) return -1;
    const auto& siblings = _parent->_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

std::string Node::_unique_child_name(std::string wanted, const Node* except) {
    auto taken = [&](const std::string& n) {
        auto it = _child_by_name.find(n);
        return it != _child_by_name.end() && it->second != except;
    };
    if (!taken(wanted)) return wanted;
    // Strip a trailing number so "Puff2" clashing gives "Puff3", not "Puff22".
    std::size_t end = wanted.size();
    while (end > 0 && wanted[end - 1] >= '0' && wanted[end - 1] <= '9') --end;
    // A name made of digits only has no stem to strip to, so it is kept whole: a clash on "123"
    // gives "1232".
    std::string stem = end > 0 ? wanted.substr(0, end) : wanted;
    // A node renamed into a clash keeps its own numbered name of that stem.
    if (except && except->_name.size() > stem.size() && except->_name.compare(0, stem.size(), stem) == 0 &&
        std::all_of(except->_name.begin() + static_cast<std::ptrdiff_t>(stem.size()), except->_name.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
        return except->_name;
    // Numbers go up per stem, so a thousand "Spark" children do not each
    // try every number taken before them.
    int& next = _next_suffix[stem];
    // A new stem starts at 0 and is raised to 2, the unnumbered node counting as the first. With
    // "Puff2" taken, 2 fails, "Puff3" is returned and 4 is stored for the next clash. The counter
    // does not go back when a node leaves, so freed numbers are not tried again.
    if (next < 2) next = 2;
    for (;; ++next) {
        std::string candidate = stem + std::to_string(next);
        if (!taken(candidate)) {
            ++next;
            return candidate;
        }
    }
}

Node* Node::add_child(std::unique_ptr<Node> child, int index) {
    if (!child) {
        Log::warn("SCENE ", "add_child: null child under ", _name);
        return nullptr;
    }
    if (child->_parent) {
        Log::warn("SCENE ", "add_child: ", child->_name, " already has a parent");
        return nullptr;
    }
    // A parentless child can still be the top of the branch this node sits in; linking it here
    // would close a loop and leave the parent walks without an end.
    if (child.get() == this || child->is_ancestor_of(this)) {
        Log::warn("SCENE ", "add_child: ", child->_name, " would contain itself");
        return nullptr;
    }
    Node* raw = child.get();
    // The name may change here without the renamed signal, so callers should hold on to the
    // returned pointer rather than look up the name they asked for.
    raw->_name = _unique_child_name(raw->_name, nullptr);
    _child_by_name.emplace(raw->_name, raw);
    raw->_parent = this;
    std::size_t at = (index < 0 || static_cast<std::size_t>(index) > _children.size())
                         ? _children.size()
                         : static_cast<std::size_t>(index);
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
    // Resolved before the enter hooks run, so they already see the mode inherited from the new
    // parent.
    raw->_resolve_mode();
    _structure_changed();
    if (_tree) {
        // The whole branch enters before any of it is made ready by the next call, so on_ready can
        // rely on the descendants being in the tree. Under a parent outside a tree both steps wait
        // until an ancestor is added to one.
        raw->_propagate_enter(_tree);
        raw->_propagate_ready();
    }
    return raw;
}

bool Node::move_child(Node* child, int index) {
    if (!child || child->_parent != this) return false;
    int from = child->index_in_parent();
    // The index is the final position, counted with the child already taken out: moving A to 2 in
    // [A, B, C] leaves [B, C], then gives [B, C, A].
    std::size_t to = (index < 0 || static_cast<std::size_t>(index) >= _children.size())
                         ? _children.size() - 1
                         : static_cast<std::size_t>(index);
    if (static_cast<std::size_t>(from) == to) return true;
    std::unique_ptr<Node> held = std::move(_children[static_cast<std::size_t>(from)]);
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(to), std::move(held));
    _structure_changed();
    return true;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->_parent != this) return nullptr;
    // The child is still linked to its parent here, so its exit hooks can use parent() and paths.
    if (child->_tree) child->_propagate_exit();
    // Exit hooks may have reordered the children: look the child up again.
    int at = child->index_in_parent();
    if (at < 0) return nullptr;
    std::unique_ptr<Node> out = std::move(_children[static_cast<std::size_t>(at)]);
    _children.erase(_children.begin() + at);
    if (auto it = _child_by_name.find(out->_name); it != _child_by_name.end() && it->second == out.get())
        _child_by_name.erase(it);
    out->_parent = nullptr;
    // Without a parent, INHERIT falls back to PAUSABLE, and this passes down the detached branch.
    out->_resolve_mode();
    _structure_changed();
    return out;
}

bool Node::reparent(Node* new_parent, int index) {
    if (!new_parent || !_parent) return false;
    // Checked before removal because add_child takes ownership: a refusal there would destroy this
    // node.
    if (new_parent == this || is_ancestor_of(new_parent)) {
        Log::warn("SCENE ", "reparent: ", _name, " would contain itself");
        return false;
    }
    // Inside a tree this runs the exit hooks and then the enter hooks of the whole branch, but not
    // on_ready again. The name may gain a number under the new parent, and the index counts
    // siblings after the removal.
    std::unique_ptr<Node> self = _parent->remove_child(this);
    return new_parent->add_child(std::move(self), index) != nullptr;
}

Node* Node::find_child(std::string_view name) const {
    auto it = _child_by_name.find(name);
    return it == _child_by_name.end() ? nullptr : it->second;
}

// Walks one step at a time from this node. An empty path gives the node itself, and doubled
// slashes after a found node are skipped, so "HUD//Minimap" equals "HUD/Minimap". A lone "/" names
// no root and gives null.
Node* Node::get_node(std::string_view path) const {
    const Node* at = this;
    if (!path.empty() && path.front() == '/') {
        if (!_tree) return nullptr;
        at = nullptr;  // the first step must name the root
        path.remove_prefix(1);
    }
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (step.empty() || step == ".") {
            if (!at) return nullptr;
            continue;
        }
        if (!at) {
            Node* root = _tree->root();
            if (step != root->_name) return nullptr;
            at = root;
            continue;
        }
        if (step == "..") {
            at = at->_parent;
            if (!at) return nullptr;
            continue;
        }
        at = at->find_child(step);
        if (!at) return nullptr;
    }
    return const_cast<Node*>(at);
}

Node* Node::find_descendant_if(const std::function<bool(const Node&)>& pred) const {
    for (const auto& c : _children) {
        if (pred(*c)) return c.get();
        // Searching a child's whole branch before the next child gives tree order: a deep match
        // under the first child wins over the second child itself.
        if (Node* found = c->find_descendant_if(pred)) return found;
    }
    return nullptr;
}

Node* Node::find_descendant(std::string_view name) const {
    return find_descendant_if([name](const Node& n) { return n.name() == name; });
}

bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* p = other ? other->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

std::string Node::path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->_parent) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // Outside a tree there is no leading slash and the first step is the topmost node's own
        // name, so that node's get_node would not resolve the result.
        if (_tree || it != chain.rbegin()) out += '/';
        out += (*it)->_name;
    }
    return out;
}

void Node::queue_free() {
    if (_tree) {
        if (this == _tree->root()) {
            Log::warn("SCENE ", "queue_free: the root cannot be freed");
            return;
        }
        // A second call before the end of the tick does nothing, so the node is queued once.
        if (is_being_freed()) return;
        _mark_being_freed();
        _tree->_queue_free(this);
        return;
    }
    free_now();
}

void Node::free_now() {
    if (_tree && this == _tree->root()) {
        Log::warn("SCENE ", "free_now: the root cannot be freed");
        return;
    }
    if (!_parent) {
        Log::warn("SCENE ", "free_now: ", _name, " has no parent to free it from");
        return;
    }
    // remove_child runs the exit hooks with the node intact; the reset then destroys it, so no
    // member may be used after this line.
    _parent->remove_child(this).reset();
}

void Node::call_deferred(std::function<void()> fn) {
    if (!_tree) {
        Log::warn("SCENE ", "call_deferred: ", _name, " is not in a tree; call dropped");
        return;
    }
    _tree->call_deferred(this, std::move(fn));
}

void Node::set_process(bool on) {
    if (_process == on) return;
    _process = on;
    _structure_changed();
}

void Node::set_fixed_process(bool on) {
    if (_fixed_process == on) return;
    _fixed_process = on;
    _structure_changed();
}

void Node::set_process_priority(int priority) {
    if (_priority == priority) return;
    _priority = priority;
    _structure_changed();
}

void Node::set_process_mode(ProcessMode mode) {
    _process_mode = mode;
    _resolve_mode();
}

// Reads the parent's resolved mode, so it must run from the top down. Children with a mode of
// their own keep it but are still visited.
void Node::_resolve_mode() {
    ProcessMode resolved = _process_mode;
    if (resolved == ProcessMode::INHERIT)
        resolved = _parent ? _parent->_resolved_mode : ProcessMode::PAUSABLE;
    _resolved_mode = resolved;
    for (auto& c : _children) c->_resolve_mode();
}

bool Node::can_process() const {
    // A node outside a tree counts as not paused.
    return process_mode_runs(_resolved_mode, _tree && _tree->is_paused());
}

void Node::add_to_group(std::string_view group) {
    // Refusing duplicates keeps each name in _groups once, so remove_from_group has only one entry
    // to erase.
    if (group.empty() || is_in_group(group)) return;
    _groups.emplace_back(group);
    if (_tree) _tree->_group_join(this, _groups.back());
}

void Node::remove_from_group(std::string_view group) {
    auto it = std::find(_groups.begin(), _groups.end(), group);
    if (it == _groups.end()) return;
    // The tree is told first, because the erase destroys the string passed to it.
    if (_tree) _tree->_group_leave(this, *it);
    _groups.erase(it);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::set_tag(const std::string& key, nlohmann::json value) { _tags[key] = std::move(value); }

bool Node::has_tag(std::string_view key) const { return _tags.find(key) != _tags.end(); }

const nlohmann::json& Node::get_tag(std::string_view key) const {
    // One shared null value lets a missing tag be returned by reference without a dangling
    // temporary.
    static const nlohmann::json NONE;
    auto it = _tags.find(key);
    return it == _tags.end() ? NONE : *it;
}

nlohmann::json Node::get_tag(std::string_view key, nlohmann::json fallback) const {
    auto it = _tags.find(key);
    return it == _tags.end() ? std::move(fallback) : *it;
}

bool Node::remove_tag(std::string_view key) {
    auto it = _tags.find(key);
    if (it == _tags.end()) return false;
    _tags.erase(it);
    return true;
}

// The process setters come through here as well as the child edits. Outside a tree only the hook
// runs.
void Node::_structure_changed() {
    on_children_changed();
    if (_tree) _tree->_structure_dirty();
}

void Node::_propagate_enter(SceneTree* tree) {
    // Set and registered before the hook, so on_enter_tree can already use tree() and absolute
    // paths.
    _tree = tree;
    tree->_on_node_entered(this);
    on_enter_tree();
    tree_entered.emit();
    // Hooks may add children (which enter on their own) or remove some:
    // walk by index and skip what is already in.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Node* c = _children[i].get();
        if (c->_tree != tree) c->_propagate_enter(tree);
    }
}

void Node::_propagate_ready() {
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Node* c = _children[i].get();
        if (c->_tree) c->_propagate_ready();
    }
    if (!_ready_done && _tree) {
        // Set before the hook so that edits made inside on_ready cannot run it a second time.
        // Nothing here clears it, which is why leaving and entering again does not repeat
        // on_ready.
        _ready_done = true;
        on_ready();
        ready.emit();
    }
}

void Node::_propagate_exit() {
    if (!_tree) return;
    for (std::size_t i = _children.size(); i-- > 0;) {
        // An exit hook may have removed several siblings, leaving the index past the end of the
        // shorter list.
        if (i >= _children.size()) continue;
        _children[i]->_propagate_exit();
    }
    tree_exiting.emit();
    on_exit_tree();
    SceneTree* tree = _tree;
    // The signal and hook above still see the tree; it is cleared only after them, and a repeated
    // call then returns at the top.
    _tree = nullptr;
    tree->_on_node_exiting(this);
}

}  // namespace qel
