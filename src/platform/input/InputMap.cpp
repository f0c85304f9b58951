/*
 * Turns raw input events into named action state that game code polls once per tick. handle_event
 * first updates the live device state, then adds or drops sources in the held list of the actions
 * concerned, counting each change between up and down. begin_tick turns those counts into flags
 * and zeroes them, and the three state queries read only the flags. Actions sit in a vector in
 * creation order, with a name index beside it that must be kept in step. Device queries skip the
 * snapshot and answer from the latest event.
 */
#include "platform/input/InputMap.h"

#include <algorithm>

#include "platform/gfx/Camera2D.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {

// Kinds of Source. The kind keeps equal numbers apart: mouse button 1 and finger 1 are different
// holders of an action. No event releases SOURCE_PROGRAM; only release or release_all drops it.
enum SourceKind { SOURCE_KEY_PHYSICAL = 1, SOURCE_KEY_LAYOUT = 2, SOURCE_MOUSE = 3, SOURCE_TOUCH = 4, SOURCE_PROGRAM = 5 };

// bindings returns a reference, so an unknown action needs an empty list that outlives the call.
const std::vector<InputBinding> NO_BINDINGS;

}  // namespace

InputMap& InputMap::shared() {
    static InputMap map;
    return map;
}

// The pointer goes into _actions, so it holds only until an action is added or erased. The index
// compares with std::less<>, which lets a string_view be looked up without building a string.
InputMap::Action* InputMap::_find(std::string_view action) {
    auto it = _index.find(action);
    return it == _index.end() ? nullptr : &_actions[it->second];
}

const InputMap::Action* InputMap::_find(std::string_view action) const {
    auto it = _index.find(action);
    return it == _index.end() ? nullptr : &_actions[it->second];
}

// --- actions and bindings -----------------------------------------------------

bool InputMap::add_action(std::string_view action) {
    // Checked before the limits, so adding an existing action again succeeds even when the map is
    // full.
    if (_find(action)) return true;
    if (action.empty() || action.size() > MAX_NAME_BYTES) {
        Log::warn("INPUT ", "action name of ", action.size(), " bytes refused (1 to ", MAX_NAME_BYTES, ")");
        return false;
    }
    if (_actions.size() >= MAX_ACTIONS) {
        Log::warn("INPUT ", "action ", action, " refused: ", MAX_ACTIONS, " actions exist");
        return false;
    }
    Action a;
    a.name = std::string(action);
    // The index entry takes the size before the push, which is the position the new action is
    // about to get.
    _index.emplace(a.name, _actions.size());
    _actions.push_back(std::move(a));
    return true;
}

bool InputMap::has_action(std::string_view action) const { return _find(action) != nullptr; }

bool InputMap::erase_action(std::string_view action) {
    auto it = _index.find(action);
    if (it == _index.end()) return false;
    // Erasing moves every later action down one place, so the index is rebuilt whole. With three
    // actions, erasing position 1 moves the last from 2 to 1, and its old entry would point past
    // the end.
    _actions.erase(_actions.begin() + static_cast<std::ptrdiff_t>(it->second));
    _index.clear();
    for (std::size_t i = 0; i < _actions.size(); ++i) _index.emplace(_actions[i].name, i);
    return true;
}

std::vector<std::string> InputMap::actions() const {
    std::vector<std::string> out;
    out.reserve(_actions.size());
    for (const Action& a : _actions) out.push_back(a.name);
    return out;
}

bool InputMap::add_binding(std::string_view action, InputBinding binding) {
    Action* a = _find(action);
    if (!a) {
        Log::warn("INPUT ", "binding for unknown action ", action, " refused");
        return false;
    }
    if (!binding.is_valid()) {
        Log::warn("INPUT ", "action ", action, ": binding of kind ", static_cast<int>(binding.kind), " code ",
                  binding.code, " refused");
        return false;
    }
    // The duplicate test comes before the limit, so a binding already present reports true even
    // with a full list.
    if (std::find(a->bindings.begin(), a->bindings.end(), binding) != a->bindings.end()) return true;
    if (a->bindings.size() >= MAX_BINDINGS) {
        Log::warn("INPUT ", "action ", action, ": more than ", MAX_BINDINGS, " bindings refused");
        return false;
    }
    a->bindings.push_back(binding);
    return true;
}

bool InputMap::remove_binding(std::string_view action, InputBinding binding) {
    Action* a = _find(action);
    if (!a) return false;
    auto it = std::find(a->bindings.begin(), a->bindings.end(), binding);
    if (it == a->bindings.end()) return false;
    a->bindings.erase(it);
    return true;
}

// Only the bindings go. An action held at this moment stays held, because a release is matched
// against its sources and not against its bindings.
void InputMap::clear_bindings(std::string_view action) {
    if (Action* a = _find(action)) a->bindings.clear();
}

void InputMap::clear_bindings(std::string_view action, BindingKind kind) {
    Action* a = _find(action);
    if (!a) return;
    std::erase_if(a->bindings, [kind](const InputBinding& b) { return b.kind == kind; });
}

// The reference follows the action's live list: later binding changes show through it, and adding
// or erasing an action may leave it dangling.
const std::vector<InputBinding>& InputMap::bindings(std::string_view action) const {
    const Action* a = _find(action);
    return a ? a->bindings : NO_BINDINGS;
}

bool InputMap::event_matches(const InputEvent& event, std::string_view action) const {
    const Action* a = _find(action);
    if (!a) return false;
    return std::any_of(a->bindings.begin(), a->bindings.end(),
                       [&](const InputBinding& b) { return b.matches(event); });
}

// --- state ----------------------------------------------------------------------

void InputMap::_hold(Action& a, Source s) {
    // A source counts once. A second press event without a release between would otherwise need
    // two releases to let go.
    if (std::find(a.held.begin(), a.held.end(), s) != a.held.end()) return;
    // Only the step from no holder to one is a press. With Space and a mouse button bound to one
    // action, pressing both gives one press, and releasing both gives one release when the second
    // goes up.
    if (a.held.empty()) ++a.presses;
    a.held.push_back(s);
}

void InputMap::_let_go(Action& a, Source s) {
    auto it = std::find(a.held.begin(), a.held.end(), s);
    if (it == a.held.end()) return;
    a.held.erase(it);
    if (a.held.empty()) ++a.releases;
}

// Compares the event with what was recorded at press time. A code of 0 means the device gave none,
// so it matches nothing.
bool InputMap::_source_released_by(const Source& s, const InputEvent& event) {
    if (const KeyInput* k = event.as_key()) {
        if (s.kind == SOURCE_KEY_PHYSICAL) return k->physical != 0 && k->physical == s.code;
        if (s.kind == SOURCE_KEY_LAYOUT) return k->key != 0 && k->key == s.code;
        return false;
    }
    if (const MouseButtonInput* b = event.as_mouse_button()) return s.kind == SOURCE_MOUSE && s.code == b->button;
    if (const TouchInput* t = event.as_touch()) return s.kind == SOURCE_TOUCH && s.code == t->index;
    return false;
}

void InputMap::_track_devices(const InputEvent& event) {
    if (const KeyInput* k = event.as_key()) {
        if (k->pressed) {
            if (k->physical) _keys_physical.insert(k->physical);
            if (k->key) _keys_layout.insert(k->key);
        } else {
            // Code 0 is never inserted on a press, so erasing it here does nothing.
            _keys_physical.erase(k->physical);
            _keys_layout.erase(k->key);
        }
    } else if (const MouseButtonInput* b = event.as_mouse_button()) {
        if (b->pressed)
            _mouse_buttons |= MouseButton::mask(b->button);
        else
            _mouse_buttons &= ~MouseButton::mask(b->button);
    } else if (const TouchInput* t = event.as_touch()) {
        if (t->pressed)
            _fingers.insert(t->index);
        else
            _fingers.erase(t->index);
    }
    // A position with an infinite or NaN coordinate is dropped and the last good one stays. Events
    // without a position leave the pointer alone.
    if (std::optional<Vector2> p = event.position(); p && p->is_finite()) {
        _pointer = *p;
        _has_pointer = true;
    }
}

void InputMap::handle_event(const InputEvent& event) {
    // Runs before the echo and release exits, so the device state and pointer also follow events
    // that change no action, such as plain motion.
    _track_devices(event);
    if (event.is_echo()) return;
    if (event.is_released()) {
        for (Action& a : _actions) {
            // Runs backwards because _let_go erases from the list being walked. One event can drop
            // two sources: a key bound by both its physical and layout code holds the action
            // twice.
            for (std::size_t i = a.held.size(); i-- > 0;)
                if (_source_released_by(a.held[i], event)) _let_go(a, a.held[i]);
        }
        return;
    }
    if (!event.is_pressed()) return;
    for (Action& a : _actions) {
        for (const InputBinding& b : a.bindings) {
            if (!b.matches(event)) continue;
            Source s;
            switch (b.kind) {
                case BindingKind::KEY:
                    // The binding's code decides which of the event's two key codes identifies the
                    // source, so the release is compared with the same kind of code.
                    s = Key::is_physical(b.code) ? Source{SOURCE_KEY_PHYSICAL, b.code} : Source{SOURCE_KEY_LAYOUT, b.code};
                    break;
                case BindingKind::MOUSE_BUTTON: s = {SOURCE_MOUSE, b.code}; break;
                // Uses the finger from the event, not the binding's code, so two fingers matching
                // one touch binding hold the action separately. It relies on a TOUCH binding
                // matching touch events only.
                case BindingKind::TOUCH: s = {SOURCE_TOUCH, event.as_touch()->index}; break;
            }
            _hold(a, s);
        }
    }
}

// Programmatic presses share one source, so pressing twice without a release counts once.
void InputMap::press(std::string_view action) {
    if (Action* a = _find(action)) _hold(*a, Source{SOURCE_PROGRAM, 0});
}

void InputMap::release(std::string_view action) {
    Action* a = _find(action);
    if (!a || a->held.empty()) return;
    // Drops device sources too. When the key behind one goes up later, _let_go finds nothing and
    // no second release is counted.
    a->held.clear();
    ++a->releases;
}

void InputMap::release_all() {
    for (Action& a : _actions) {
        // Skips idle actions, so only those that were down report just released at the next
        // snapshot. The pointer position is kept.
        if (a.held.empty()) continue;
        a.held.clear();
        ++a.releases;
    }
    _keys_physical.clear();
    _keys_layout.clear();
    _mouse_buttons = 0;
    _fingers.clear();
}

void InputMap::begin_tick() {
    ++_ticks;
    for (Action& a : _actions) {
        // A tap between two snapshots leaves held empty with presses 1 and releases 1: not
        // pressed, but both just pressed and just released. The counts are zeroed after copying,
        // so a second tick without new events sees neither edge.
        a.tick_pressed = !a.held.empty();
        a.tick_just_pressed = a.presses > 0;
        a.tick_just_released = a.releases > 0;
        a.presses = 0;
        a.releases = 0;
    }
}

bool InputMap::is_pressed(std::string_view action) const {
    const Action* a = _find(action);
    return a && a->tick_pressed;
}

bool InputMap::is_just_pressed(std::string_view action) const {
    const Action* a = _find(action);
    return a && a->tick_just_pressed;
}

bool InputMap::is_just_released(std::string_view action) const {
    const Action* a = _find(action);
    return a && a->tick_just_released;
}

// --- devices --------------------------------------------------------------------

bool InputMap::is_key_held(int code) const {
    if (Key::is_physical(code)) return _keys_physical.count(code) > 0;
    return code != 0 && _keys_layout.count(code) > 0;
}

bool InputMap::is_mouse_button_held(int button) const {
    const unsigned bit = MouseButton::mask(button);
    // A button whose mask is 0 has no bit to test and reads as not held.
    return bit != 0 && (_mouse_buttons & bit) != 0;
}

bool InputMap::is_finger_down(int index) const { return _fingers.count(index) > 0; }

std::optional<Vector2> InputMap::pointer_world(SceneTree* tree) const {
    if (!_has_pointer) return std::nullopt;
    if (Camera2D* camera = Camera2D::current(tree)) return camera->screen_to_world(_pointer);
    return _pointer;
}

}  // namespace qel
