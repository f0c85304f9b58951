#pragma once
// Input as the devices report it, already in the game's terms: keys by
// their place on the keyboard (physical code) and by what the layout prints
// on them, mouse buttons with the extra ones, wheel steps, pointer motion
// with its relative part, and touch fingers numbered from 0. Positions are
// in window units. The SDL reader makes these; the input map consumes them.

#include <string>
#include <variant>

namespace qel {

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool operator==(const KeyModifiers&) const = default;
};

struct KeyInput {
    int physical_code = 0;  // place on the keyboard (SDL scancode)
    int key_code = 0;       // the key in the current layout (SDL keycode)
    std::string label;      // what the layout prints on the key ("Z", "Return")
    bool pressed = false;
    bool repeat = false;
    KeyModifiers modifiers;
};

// Button numbers: 1 left, 2 middle, 3 right, 4 back, 5 forward, and so on.
enum MouseButtonIndex { MOUSE_LEFT = 1, MOUSE_MIDDLE = 2, MOUSE_RIGHT = 3, MOUSE_BACK = 4, MOUSE_FORWARD = 5 };

struct MouseButtonInput {
    int button = 0;
    bool pressed = false;
    bool double_click = false;
    float x = 0, y = 0;
    KeyModifiers modifiers;
};

struct MouseWheelInput {
    float steps_x = 0;  // right is positive
    float steps_y = 0;  // up (away from the user) is positive
    float x = 0, y = 0;
};

struct MouseMotionInput {
    float x = 0, y = 0;
    float relative_x = 0, relative_y = 0;
    int buttons = 0;  // bit (button - 1) set while that button is held
};

struct TouchInput {
    int index = 0;  // 0 for the first finger down, the lowest free number after
    bool pressed = false;
    float x = 0, y = 0;
    bool emulated = false;  // made from the mouse
};

struct TouchDragInput {
    int index = 0;
    float x = 0, y = 0;
    float relative_x = 0, relative_y = 0;
    bool emulated = false;
};

struct TextInput {
    std::string text;  // UTF-8
};

using DeviceInput = std::variant<KeyInput, MouseButtonInput, MouseWheelInput, MouseMotionInput, TouchInput,
                                 TouchDragInput, TextInput>;

}  // namespace qel
