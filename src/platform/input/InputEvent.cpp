/*
 * Builds input events and answers questions that span several kinds. The factories fill one
 * payload struct and wrap it; the queries try the as_ accessors in turn and give false or no
 * position when no payload fits.
 */
#include "platform/input/InputEvent.h"

#include "platform/input/Key.h"

namespace qel {

InputEvent InputEvent::key(int physical, bool pressed, int key_code, bool echo, KeyModifiers mods) {
    KeyInput k;
    k.physical = physical;
    k.key = key_code;
    k.pressed = pressed;
    // A release is never an echo, whatever the caller passes; double clicks are treated likewise
    // below.
    k.echo = echo && pressed;
    k.modifiers = mods;
    return InputEvent(k);
}

InputEvent InputEvent::mouse_button(int button, bool pressed, Vector2 position, bool double_click) {
    return InputEvent(MouseButtonInput{button, pressed, double_click && pressed, position, {}});
}

InputEvent InputEvent::mouse_motion(Vector2 position, Vector2 relative, unsigned button_mask) {
    return InputEvent(MouseMotionInput{position, relative, button_mask, {}});
}

InputEvent InputEvent::touch(int index, bool pressed, Vector2 position) {
    return InputEvent(TouchInput{index, pressed, position});
}

InputEvent InputEvent::drag(int index, Vector2 position, Vector2 relative) {
    return InputEvent(DragInput{index, position, relative});
}

InputEvent InputEvent::text(std::string text) { return InputEvent(TextInput{std::move(text)}); }

char32_t InputEvent::typed_char(int key_code, KeyModifiers mods) {
    // The lower bound is exclusive because LAYOUT_CHAR itself would give character 0, which means
    // nothing typed. 0x10FFFF is the last Unicode code point.
    if (key_code <= Key::LAYOUT_CHAR || key_code > Key::LAYOUT_CHAR + 0x10FFFF || mods.ctrl) return 0;
    char32_t c = static_cast<char32_t>(key_code - Key::LAYOUT_CHAR);
    // Shift changes only a to z: 'a' (97) becomes 'A' (65), while '1' stays '1'.
    if (mods.shift && c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    return c;
}

bool InputEvent::is_pressed() const {
    if (const auto* k = as_key()) return k->pressed;
    if (const auto* b = as_mouse_button()) return b->pressed;
    if (const auto* t = as_touch()) return t->pressed;
    return false;
}

// Not the opposite of is_pressed: motion, drag and text events give false for both.
bool InputEvent::is_released() const {
    if (const auto* k = as_key()) return !k->pressed;
    if (const auto* b = as_mouse_button()) return !b->pressed;
    if (const auto* t = as_touch()) return !t->pressed;
    return false;
}

bool InputEvent::is_echo() const {
    const auto* k = as_key();
    return k && k->echo;
}

std::optional<Vector2> InputEvent::position() const {
    if (const auto* b = as_mouse_button()) return b->position;
    if (const auto* m = as_mouse_motion()) return m->position;
    if (const auto* t = as_touch()) return t->position;
    if (const auto* d = as_drag()) return d->position;
    return std::nullopt;
}

}  // namespace qel
