/*
 * Turns window events into named actions that the simulation polls. handle maps an event to an
 * action and _set records its level and edges; the edges stay up until end_tick, so a press and
 * release between two ticks both reach the next one. An action enters the map with its first
 * event, and the queries read a missing one as not held.
 */
#include "KeyDevice.h"

#include "platform/gfx/Camera2D.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"

namespace qel {

namespace {

const char* action_of_key(int k) {
    switch (k) {
        case Key::Z: return "move_left";
        case Key::X: return "move_right";
        case Key::LEFT_SHIFT:
        case Key::RIGHT_SHIFT: return "high_jump";
        case Key::ENTER:
        case Key::KP_ENTER: return "long_jump";
        default: return nullptr;
    }
}

}  // namespace

void KeyDevice::_set(const std::string& action, bool down) {
    State& s = _actions[action];
    // An edge needs a change of level: pressing the second shift while the first is held gives no
    // new high_jump press.
    if (down && !s.down) s.pressed = true;
    if (!down && s.down) s.released = true;
    s.down = down;
}

void KeyDevice::handle(const InputEvent& e) {
    if (const KeyInput* k = e.as_key()) {
        if (k->echo) return;
        if (const char* a = action_of_key(k->physical)) _set(a, k->pressed);
    } else if (const MouseButtonInput* b = e.as_mouse_button()) {
        screen_pointer = b->position;
        if (b->button == MouseButton::LEFT) _set("fire", b->pressed);
        if (b->button == MouseButton::RIGHT) _set("cancel_aim", b->pressed);
    } else if (const MouseMotionInput* m = e.as_mouse_motion()) {
        screen_pointer = m->position;
    }
}

void KeyDevice::end_tick() {
    for (auto& [name, s] : _actions) s.pressed = s.released = false;
}

void KeyDevice::release_all() {
    for (auto& [name, s] : _actions) {
        // Only held actions get a release edge, and press edges not yet read are kept for the
        // tick.
        if (s.down) s.released = true;
        s.down = false;
    }
}

// Answers from a fixed list, as the map lacks actions not used so far. An action added to the
// bindings has to be added here too.
bool KeyDevice::defines(std::string_view action) const {
    return action == "move_left" || action == "move_right" || action == "high_jump" || action == "long_jump" ||
           action == "fire" || action == "cancel_aim";
}

bool KeyDevice::is_down(std::string_view action) const {
    auto it = _actions.find(action);
    return it != _actions.end() && it->second.down;
}

bool KeyDevice::went_down(std::string_view action) const {
    auto it = _actions.find(action);
    return it != _actions.end() && it->second.pressed;
}

bool KeyDevice::went_up(std::string_view action) const {
    auto it = _actions.find(action);
    return it != _actions.end() && it->second.released;
}

std::optional<Vec2> KeyDevice::world_pointer() const {
    if (!camera) return std::nullopt;
    const Vector2 w = camera->screen_to_world(screen_pointer);
    return Vec2{w.x, w.y};
}

}  // namespace qel
