// The hold: the whole match pauses while no sample is ready. The controller
// keeps running (it alone ends a hold); so do the screen layers, sound, the
// camera, the water and the other named children, and, when the hold lets it,
// the scenery (animated drawn nodes and members of "hold_scenery"). The
// scenery is searched once per hold; afterwards only nodes the tree reports
// as added are looked at.

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "match/Game.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {

constexpr std::array<std::string_view, 9> HOLD_KEEPS_RUNNING = {
    "GameCamera", "Water", "WaterBorder", "SummonReticle", "TargetReticle", "SlabPreview", "FlameWorld", "Draft", "SmokeView"};

// A child is spared either by its fixed name or by joining the group, so new nodes can opt in
// without a change to the list.
bool keeps_running(const Node& child) {
    if (std::find(HOLD_KEEPS_RUNNING.begin(), HOLD_KEEPS_RUNNING.end(), child.name()) != HOLD_KEEPS_RUNNING.end())
        return true;
    return child.is_in_group("hold_keeps_running");
}

}  // namespace

void Game::_on_node_added(Node* node) {
    // Only queued here; the node is judged later in _wake_new_scenery, where a reference that has
    // become null is skipped.
    if (node) _scenery_new.emplace_back(node);
}

bool Game::_is_scenery(const Node* node) const {
    return node && (node->is_in_group(ANIMATED_GROUP) || node->is_in_group("hold_scenery"));
}

void Game::_wake(Node* node) {
    if (!node || node == this) return;
    // One entry per node: the restore runs through the list in order, so a second entry's mode
    // would overwrite the first one's.
    for (const auto& [kept, mode] : _scenery_set)
        if (kept.get() == node) return;
    // Such a node already runs through a pause, so there is nothing to change or to put back.
    if (node->process_mode() == ProcessMode::ALWAYS) return;
    if (node->life_state() != LifeState::ALIVE || !_is_scenery(node) || !is_ancestor_of(node)) return;
    // A node that is switched off, or sits under a switched-off parent, must not be started by the
    // hold.
    for (const Node* n = node; n && n != this; n = n->parent())
        if (n->process_mode() == ProcessMode::DISABLED) return;
    _scenery_set.emplace_back(ObjectRef<Node>(node), node->process_mode());
    node->set_process_mode(ProcessMode::ALWAYS);
}

void Game::_wake_new_scenery() {
    std::vector<ObjectRef<Node>> fresh;
    // Swapping empties the queue first, so nodes added while others are woken land in the next
    // batch and not in the list being walked.
    fresh.swap(_scenery_new);
    for (const ObjectRef<Node>& n : fresh) _wake(n.get());
    if (_scenery_set.size() > SCENERY_PRUNE_AT)
        std::erase_if(_scenery_set, [](const auto& e) { return !e.first; });
}

void Game::_scenery_through_hold(bool runs) {
    // Puts back each saved mode and forgets the scan, so the next call with scenery running
    // searches the whole tree again.
    if (!runs) {
        for (auto& [node, mode] : _scenery_set)
            if (Node* n = node.get()) n->set_process_mode(mode);
        _scenery_set.clear();
        _scenery_new.clear();
        _scenery_scanned = false;
        return;
    }
    if (!_scenery_scanned) {
        _scenery_scanned = true;
        std::function<void(Node&)> scan = [&](Node& n) {
            for (const auto& child : n.children()) {
                _wake(child.get());
                scan(*child);
            }
        };
        scan(*this);
        // The walk has just covered the tree, so nodes queued before it need no second look.
        _scenery_new.clear();
    }
    _wake_new_scenery();
}

void Game::_set_hold(bool on, bool scenery_runs) {
    if (on == _held) {
        // An unchanged hold can still switch its scenery on or off; a repeated release does
        // nothing.
        if (on && scenery_runs != _held_runs) {
            _held_runs = scenery_runs;
            _scenery_through_hold(scenery_runs);
        }
        return;
    }
    _held = on;
    _held_runs = scenery_runs;
    const int64_t now_ms = static_cast<int64_t>(wall_now() * 1000.0);
    if (on) {
        _hold_started_ms = now_ms;
        for (const auto& child : children()) {
            Node* c = child.get();
            if (keeps_running(*c)) continue;
            bool kept = false;
            for (const auto& [node, mode] : _scenery_set)
                if (node.get() == c) kept = true;
            // Releasing a hold leaves the woken set in place, so a new hold can find children
            // still in it. They stay awake if scenery runs.
            if (kept && scenery_runs) continue;
            // A disabled child stays disabled, since PAUSABLE would start it again once the pause
            // ends.
            if (c->process_mode() != ProcessMode::DISABLED) c->set_process_mode(ProcessMode::PAUSABLE);
        }
        _scenery_through_hold(scenery_runs);
    } else {
        const int64_t waited = now_ms - _hold_started_ms;
        if (online && _sim_frame > 0 && waited >= WAIT_LOG_MS && _last_hold_why != "idle")
            Log::info("WAITED ", waited, " ms at tick ", _sim_frame, " (turn ", turn_number, ", player ",
                      current_player_index_v, ", phase ", static_cast<int>(turn_phase_v), "): ", _last_hold_why);
    }
    if (SceneTree* t = tree()) t->set_paused(on);
}

}  // namespace qel
