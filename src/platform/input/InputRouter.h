#pragma once
// Takes every input event of the window (or of a test) and hands it on:
//
//   1. the InputMap, whatever happens next (action state never misses a
//      release because a widget took the event);
//   2. the pre-widget hooks, in the order they were added (window keys, the
//      chat key, touch buttons that must see touches before any widget);
//   3. the widget stage (the interface toolkit installs it);
//   4. the unhandled-input handlers of the tree, in reverse tree order, so
//      what is drawn on top sees the event first;
//
// stopping as soon as the event is consumed. With touch emulation on, a
// left-button event is followed by a touch of finger 0 and a motion with
// the left button held by a drag of finger 0 (each routed on its own), so
// touch controls work with a mouse.
//
// The router is a node: added to a tree (usually as a singleton) it has the
// map take its per-tick snapshot at the start of every tick.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputMap.h"
#include "platform/scene/Node.h"

namespace qel {

class InputRouter : public Node {
public:
    static constexpr const char* UNHANDLED_GROUP = "_unhandled_input";
    using Hook = std::function<void(InputEvent&)>;
    using HookId = std::uint64_t;

    explicit InputRouter(InputMap& map = InputMap::shared(), std::string name = "InputRouter");
    ~InputRouter() override;

    InputMap& map() const { return _map; }

    // A hook tied to `owner` is dropped once the owner is destroyed.
    HookId add_pre_widget_hook(Hook hook, const Object* owner = nullptr);
    bool remove_pre_widget_hook(HookId id);
    void set_widget_stage(Hook stage) { _widget_stage = std::move(stage); }

    void set_emulate_touch_from_mouse(bool on) { _emulate_touch = on; }
    bool emulates_touch_from_mouse() const { return _emulate_touch; }

    // Routes one event; returns whether something consumed it.
    bool dispatch(InputEvent event);
    // The window lost the keyboard and mouse: every held input is let go.
    void focus_lost();

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    struct HookEntry {
        HookId id = 0;
        Hook fn;
        std::shared_ptr<const ObjectLife> owner;
        bool has_owner = false;
    };
    bool _route(InputEvent& event);
    void _prune_hooks();

    InputMap& _map;
    std::vector<HookEntry> _hooks;
    Hook _widget_stage;
    HookId _next_hook = 0;
    ConnectionId _tick_connection = 0;
    bool _emulate_touch = false;
    bool _emulated_left_down = false;
};

}  // namespace qel
