#pragma once
// One input event as the window backend (or a test) delivers it. Positions
// are in viewport pixels, origin top-left. A handler that acts on an event
// consumes it, so later stages of the routing do not see it.

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "platform/gfx/Vector2.h"

namespace qel {

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    constexpr bool operator==(const KeyModifiers&) const = default;
};

struct KeyInput {
    int physical = 0;       // Key physical code; 0 when the device gives none
    int key = 0;            // Key layout code; 0 when unknown
    char32_t unicode = 0;   // the text the press types, 0 for none
    bool pressed = false;
    bool echo = false;      // an automatic repeat while held
    KeyModifiers modifiers;
};

struct MouseButtonInput {
    int button = 0;  // MouseButton index
    bool pressed = false;
    bool double_click = false;
    Vector2 position;
    KeyModifiers modifiers;
};

struct MouseMotionInput {
    Vector2 position;
    Vector2 relative;
    unsigned button_mask = 0;  // MouseButton::mask bits of the held buttons
    KeyModifiers modifiers;
};

struct TouchInput {
    int index = 0;  // finger, 0 for the first
    bool pressed = false;
    Vector2 position;
};

struct DragInput {
    int index = 0;
    Vector2 position;
    Vector2 relative;
};

// Committed text (typed characters, an input method's result), UTF-8.
struct TextInput {
    std::string text;
};

class InputEvent {
public:
    using Data = std::variant<KeyInput, MouseButtonInput, MouseMotionInput, TouchInput, DragInput, TextInput>;

    explicit InputEvent(Data data) : _data(std::move(data)) {}

    static InputEvent key(int physical, bool pressed, int key_code = 0, bool echo = false, KeyModifiers mods = {});
    static InputEvent mouse_button(int button, bool pressed, Vector2 position, bool double_click = false);
    static InputEvent mouse_motion(Vector2 position, Vector2 relative = {}, unsigned button_mask = 0);
    static InputEvent touch(int index, bool pressed, Vector2 position);
    static InputEvent drag(int index, Vector2 position, Vector2 relative = {});
    static InputEvent text(std::string text);
    // What a press of a key with this layout code types (KeyInput::unicode):
    // the layout's character, a letter upper-cased with Shift; none with Ctrl.
    static char32_t typed_char(int key_code, KeyModifiers mods);

    const Data& data() const { return _data; }
    const KeyInput* as_key() const { return std::get_if<KeyInput>(&_data); }
    const MouseButtonInput* as_mouse_button() const { return std::get_if<MouseButtonInput>(&_data); }
    const MouseMotionInput* as_mouse_motion() const { return std::get_if<MouseMotionInput>(&_data); }
    const TouchInput* as_touch() const { return std::get_if<TouchInput>(&_data); }
    const DragInput* as_drag() const { return std::get_if<DragInput>(&_data); }
    const TextInput* as_text() const { return std::get_if<TextInput>(&_data); }

    // Key, button and touch events: whether this is the press. Others: false.
    bool is_pressed() const;
    bool is_released() const;
    bool is_echo() const;
    // Where a pointer event happened; none for keys.
    std::optional<Vector2> position() const;

    void consume() { _consumed = true; }
    bool is_consumed() const { return _consumed; }
    // Made from a mouse event by touch emulation.
    bool is_emulated() const { return _emulated; }
    void set_emulated(bool on) { _emulated = on; }

private:
    Data _data;
    bool _consumed = false;
    bool _emulated = false;
};

}  // namespace qel
