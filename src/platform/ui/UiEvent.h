#pragma once
// The logical events the widget toolkit routes: pointer motion, buttons and
// wheel, keys, committed text and IME composition, and window changes. The
// window backend (or a test) makes them; positions are in window pixels and
// the viewport turns them into logical units with its content scale.

#include <cstdint>
#include <string>

#include "platform/gfx/Vector2.h"
#include "platform/input/InputEvent.h"  // KeyModifiers

namespace qel {

enum class UiKey : std::uint16_t {
    UNKNOWN = 0,
    ENTER, KP_ENTER, ESCAPE, TAB, BACKSPACE, DELETE, INSERT,
    LEFT, RIGHT, UP, DOWN, HOME, END, PAGE_UP, PAGE_DOWN, SPACE,
    A, C, V, X, Z, Y,
    F11,
    OTHER,
};

enum class PointerButton : std::uint8_t { NONE = 0, LEFT = 1, RIGHT = 2, MIDDLE = 3 };

struct UiEvent {
    enum class Kind : std::uint8_t {
        POINTER_MOTION,
        POINTER_BUTTON,
        WHEEL,
        KEY,
        TEXT_INPUT,    // committed text (typed characters, IME result)
        TEXT_EDITING,  // IME composition in progress
        WINDOW_RESIZED,
        POINTER_LEFT_WINDOW,
    };

    Kind kind = Kind::POINTER_MOTION;
    Vector2 position;          // pointer kinds; WINDOW_RESIZED: the new size in pixels
    PointerButton button = PointerButton::NONE;
    bool pressed = false;      // buttons and keys
    bool double_click = false;
    bool echo = false;         // a key repeat
    Vector2 wheel;             // WHEEL: steps, y > 0 away from the user (scroll up)
    UiKey key = UiKey::UNKNOWN;
    KeyModifiers modifiers;
    std::string text;          // TEXT_INPUT, TEXT_EDITING
    int edit_cursor = 0;       // TEXT_EDITING: caret inside the composition, code points

    bool is_pointer() const {
        return kind == Kind::POINTER_MOTION || kind == Kind::POINTER_BUTTON || kind == Kind::WHEEL;
    }
    bool is_key_press(UiKey k) const { return kind == Kind::KEY && pressed && key == k; }

    static UiEvent motion(Vector2 at) {
        UiEvent e;
        e.kind = Kind::POINTER_MOTION;
        e.position = at;
        return e;
    }
    static UiEvent button_event(Vector2 at, bool down, PointerButton b = PointerButton::LEFT) {
        UiEvent e;
        e.kind = Kind::POINTER_BUTTON;
        e.position = at;
        e.pressed = down;
        e.button = b;
        return e;
    }
    static UiEvent wheel_event(Vector2 at, float steps_y) {
        UiEvent e;
        e.kind = Kind::WHEEL;
        e.position = at;
        e.wheel = {0.0f, steps_y};
        return e;
    }
    static UiEvent key_event(UiKey k, bool down = true, KeyModifiers mods = {}) {
        UiEvent e;
        e.kind = Kind::KEY;
        e.key = k;
        e.pressed = down;
        e.modifiers = mods;
        return e;
    }
    static UiEvent text_input(std::string t) {
        UiEvent e;
        e.kind = Kind::TEXT_INPUT;
        e.text = std::move(t);
        return e;
    }
    static UiEvent text_editing(std::string t, int cursor) {
        UiEvent e;
        e.kind = Kind::TEXT_EDITING;
        e.text = std::move(t);
        e.edit_cursor = cursor;
        return e;
    }
    static UiEvent resized(Vector2 pixels) {
        UiEvent e;
        e.kind = Kind::WINDOW_RESIZED;
        e.position = pixels;
        return e;
    }
};

}  // namespace qel
