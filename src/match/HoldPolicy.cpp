/*
 * Holds the match by pausing the scene tree and lets chosen nodes run on by changing their process
 * modes. set() is the way in: it makes the game's direct children pausable, except those that keep
 * running, and then wakes or resets the scenery. Woken nodes stay in _scenery with their earlier
 * mode, and they outlive a release; only a hold that stops the scenery puts the modes back. Nodes
 * reported as added wait in _fresh until the next look.
 */
#include "match/HoldPolicy.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "match/Game.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {

constexpr std::array<std::string_view, 9> HOLD_KEEPS_RUNNING = {"GameCamera",    "Water",         "WaterBorder",
                                                                "SummonReticle", "TargetReticle", "SlabPreview",
                                                                "FlameWorld",    "Draft",         "SmokeView"};

bool keeps_running(const Node& child) {
    if (std::find(HOLD_KEEPS_RUNNING.begin(), HOLD_KEEPS_RUNNING.end(), child.name()) != HOLD_KEEPS_RUNNING.end())
        return true;
    return child.is_in_group("hold_keeps_running");
}

}  // namespace

void HoldPolicy::node_added(Node* node) {
    if (node) _fresh.emplace_back(node);
}

bool HoldPolicy::_is_scenery(const Node* node) const {
    return node && (node->is_in_group(ANIMATED_GROUP) || node->is_in_group("hold_scenery"));
}

void HoldPolicy::_wake(Node* node) {
    if (!node || node == &_game) return;
    // A second entry would save ALWAYS as the node's earlier mode, and the real one would be lost.
    for (const auto& [kept, mode] : _scenery)
        if (kept.get() == node) return;
    if (node->process_mode() == ProcessMode::ALWAYS) return;
    if (node->life_state() != LifeState::ALIVE || !_is_scenery(node) || !_game.is_ancestor_of(node)) return;
    // A node that is disabled, or sits below a disabled one, stays asleep.
    for (const Node* n = node; n && n != &_game; n = n->parent())
        if (n->process_mode() == ProcessMode::DISABLED) return;
    _scenery.emplace_back(ObjectRef<Node>(node), node->process_mode());
    node->set_process_mode(ProcessMode::ALWAYS);
}

void HoldPolicy::wake_new_scenery() {
    std::vector<ObjectRef<Node>> fresh;
    // Taking the list first means nodes added during the waking wait for the next look.
    fresh.swap(_fresh);
    for (const ObjectRef<Node>& n : fresh) _wake(n.get());
    if (_scenery.size() > SCENERY_PRUNE_AT) std::erase_if(_scenery, [](const auto& e) { return !e.first; });
}

void HoldPolicy::_scenery_through_hold(bool runs) {
    if (!runs) {
        for (auto& [node, mode] : _scenery)
            if (Node* n = node.get()) n->set_process_mode(mode);
        _scenery.clear();
        _fresh.clear();
        _scanned = false;
        return;
    }
    if (!_scanned) {
        _scanned = true;
        std::function<void(Node&)> scan = [&](Node& n) {
            for (const auto& child : n.children()) {
                _wake(child.get());
                scan(*child);
            }
        };
        scan(_game);
        // The scan has just visited the whole subtree, so the queued nodes need no second look.
        _fresh.clear();
    }
    wake_new_scenery();
}

void HoldPolicy::set(bool on, bool scenery_runs) {
    // Repeating the same state only matters when the scenery's permission changes during a hold.
    if (on == _held) {
        if (on && scenery_runs != _held_runs) {
            _held_runs = scenery_runs;
            _scenery_through_hold(scenery_runs);
        }
        return;
    }
    _held = on;
    _held_runs = scenery_runs;
    const Game& g = _game;
    const int64_t now_ms = static_cast<int64_t>(g.wall_now() * 1000.0);
    if (on) {
        _started_ms = now_ms;
        for (const auto& child : _game.children()) {
            Node* c = child.get();
            if (keeps_running(*c)) continue;
            bool kept = false;
            for (const auto& [node, mode] : _scenery)
                if (node.get() == c) kept = true;
            // Scenery still awake from an earlier hold must not be made pausable, or it would
            // stop.
            if (kept && scenery_runs) continue;
            if (c->process_mode() != ProcessMode::DISABLED) c->set_process_mode(ProcessMode::PAUSABLE);
        }
        _scenery_through_hold(scenery_runs);
    } else {
        const int64_t waited = now_ms - _started_ms;
        // Idle freezes are expected waits and stay out of the log.
        if (g.online() && g.state().sim_frame > 0 && waited >= WAIT_LOG_MS && _why != "idle")
            Log::info("WAITED ", waited, " ms at tick ", g.state().sim_frame, " (turn ", g.turns().number(),
                      ", player ", g.turns().seat(), ", phase ", static_cast<int>(g.turns().phase()), "): ", _why);
    }
    if (SceneTree* t = _game.tree()) t->set_paused(on);
}

}  // namespace qel
