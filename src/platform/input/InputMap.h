#pragma once
// Named actions ("move_left", "fire") bound to keys, mouse buttons and
// touches, and their state.
//
// State is read per tick: begin_tick (run when each tick starts, see
// InputRouter) takes a snapshot, and for the whole tick an action is
// pressed when it was held at that moment, just pressed when it went down at
// least once since the previous snapshot, just released when it went up.
// So a tap shorter than a tick is still one just-pressed tick (and one
// just-released, in the same tick), and a frame that runs several ticks
// reports a press in the first of them only. Before the first snapshot
// everything reads false.
//
// Several inputs may hold one action; it goes up when the last of them is
// released. Key repeats change nothing. A release always lets go of what
// the same input pressed, even when the binding was changed meanwhile.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Vector2.h"
#include "platform/input/InputBinding.h"
#include "platform/input/InputEvent.h"

namespace qel {

class SceneTree;

class InputMap {
public:
    static constexpr std::size_t MAX_ACTIONS = 512;
    static constexpr std::size_t MAX_BINDINGS = 16;  // per action
    static constexpr std::size_t MAX_NAME_BYTES = 64;

    // The map of the process: the game's actions and the device state.
    static InputMap& shared();

    InputMap() = default;
    InputMap(const InputMap&) = delete;
    InputMap& operator=(const InputMap&) = delete;

    // --- actions and bindings ---------------------------------------------
    // True when the action exists afterwards; refused (logged) for an empty
    // or over-long name or past MAX_ACTIONS.
    bool add_action(std::string_view action);
    bool has_action(std::string_view action) const;
    bool erase_action(std::string_view action);
    // In the order they were added.
    std::vector<std::string> actions() const;

    // Refused (logged) for an unknown action, an invalid binding or past
    // MAX_BINDINGS; a binding already there is kept once.
    bool add_binding(std::string_view action, InputBinding binding);
    bool remove_binding(std::string_view action, InputBinding binding);
    void clear_bindings(std::string_view action);
    void clear_bindings(std::string_view action, BindingKind kind);
    // Empty for an unknown action.
    const std::vector<InputBinding>& bindings(std::string_view action) const;
    // Whether the event is a press or release (echoes included) of one of
    // the action's bindings.
    bool event_matches(const InputEvent& event, std::string_view action) const;

    // --- feeding ----------------------------------------------------------
    void handle_event(const InputEvent& event);
    // Presses or releases an action as its input would (touch buttons,
    // scripted input). A release lets go of the action whatever holds it.
    void press(std::string_view action);
    void release(std::string_view action);
    // Lets go of everything: the window lost focus, so no release will come.
    void release_all();
    void begin_tick();
    std::int64_t ticks_seen() const { return _ticks; }

    // --- per-tick state ---------------------------------------------------
    bool is_pressed(std::string_view action) const;
    bool is_just_pressed(std::string_view action) const;
    bool is_just_released(std::string_view action) const;

    // --- devices, live ----------------------------------------------------
    // A physical code asks for the place, a layout code for the meaning.
    bool is_key_held(int code) const;
    bool is_mouse_button_held(int button) const;
    bool is_finger_down(int index) const;
    // The last pointer position (mouse or touch) in viewport pixels.
    bool has_pointer() const { return _has_pointer; }
    Vector2 pointer() const { return _pointer; }
    // The pointer in world pixels through the tree's current camera (the
    // viewport position itself without a camera); none before any pointer
    // event.
    std::optional<Vector2> pointer_world(SceneTree* tree) const;

private:
    // What holds an action down: an input (kind and code as the event gave
    // it) or a programmatic press.
    struct Source {
        int kind = 0;
        int code = 0;
        bool operator==(const Source&) const = default;
    };
    struct Action {
        std::string name;
        std::vector<InputBinding> bindings;
        std::vector<Source> held;
        int presses = 0;   // since the last snapshot
        int releases = 0;
        bool tick_pressed = false;
        bool tick_just_pressed = false;
        bool tick_just_released = false;
    };

    Action* _find(std::string_view action);
    const Action* _find(std::string_view action) const;
    static void _hold(Action& a, Source s);
    static void _let_go(Action& a, Source s);
    static bool _source_released_by(const Source& s, const InputEvent& event);
    void _track_devices(const InputEvent& event);

    std::vector<Action> _actions;  // creation order
    std::map<std::string, std::size_t, std::less<>> _index;
    std::set<int> _keys_physical;
    std::set<int> _keys_layout;
    unsigned _mouse_buttons = 0;
    std::set<int> _fingers;
    Vector2 _pointer;
    bool _has_pointer = false;
    std::int64_t _ticks = 0;
};

}  // namespace qel
