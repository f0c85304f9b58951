#pragma once
// The hold: the whole match pauses while no sample is ready. The controller
// keeps running (it alone ends a hold); so do the screen layers, sound, the
// camera, the water and the other named children, and, when the hold lets it,
// the scenery (animated drawn nodes and members of "hold_scenery"). The
// scenery is searched once per hold; afterwards only nodes the tree reports
// as added are looked at.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Node.h"

namespace qel {

class Game;

class HoldPolicy {
public:
    // Group that marks a drawn node as animated (sprite animations, particle
    // emitters): such nodes keep animating through a hold that lets scenery run.
    static constexpr const char* ANIMATED_GROUP = "animated";
    static constexpr size_t SCENERY_PRUNE_AT = 512;
    // A wait shorter than this is not logged.
    static constexpr int WAIT_LOG_MS = 500;

    explicit HoldPolicy(Game& game) : _game(game) {}

    bool on() const { return _held; }
    bool scenery_runs() const { return _held_runs; }
    // Holds or releases the match; a hold may let the scenery run.
    void set(bool on, bool scenery_runs);
    // Why the last sample was not ready (for the wait's log line).
    void note_why(std::string why) { _why = std::move(why); }
    const std::string& why() const { return _why; }
    // Controller callbacks that found no sample.
    void count_held_tick() { ++_held_ticks; }
    int64_t held_ticks() const { return _held_ticks; }

    // The pause menu of a match played on this machine alone holds it.
    bool menu_paused() const { return _menu_paused; }
    void set_menu_paused(bool on) { _menu_paused = on; }
    // The idle freeze (a developer switch turns it off for comparing runs tick by tick).
    bool freeze_enabled() const { return _freeze_enabled; }
    void set_freeze_enabled(bool on) { _freeze_enabled = on; }

    // The tree reports a node added anywhere; scenery among them wakes at the next look.
    void node_added(Node* node);
    void wake_new_scenery();
    size_t scenery_kept() const { return _scenery.size(); }
    bool scenery_scanned() const { return _scanned; }

private:
    bool _is_scenery(const Node* node) const;
    void _wake(Node* node);
    void _scenery_through_hold(bool runs);

    Game& _game;
    bool _held = false;
    bool _held_runs = false;
    std::string _why;
    int64_t _held_ticks = 0;
    int64_t _started_ms = 0;
    std::vector<std::pair<ObjectRef<Node>, ProcessMode>> _scenery;
    bool _scanned = false;
    std::vector<ObjectRef<Node>> _fresh;
    bool _menu_paused = false;
    bool _freeze_enabled = true;
};

}  // namespace qel
