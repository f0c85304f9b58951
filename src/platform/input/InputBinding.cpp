/*
 * Compares events with a binding and checks that a binding is usable. An event of another type
 * than the binding's kind does not match.
 */
#include "platform/input/InputBinding.h"

#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"

namespace qel {

bool InputBinding::matches(const InputEvent& event) const {
    switch (kind) {
        case BindingKind::KEY:
            if (const KeyInput* k = event.as_key()) {
                // A physical code is compared with the key's place alone, without falling back to
                // its layout code.
                if (Key::is_physical(code)) return k->physical == code;
                // Code 0 never matches, even when the event's own layout code is 0.
                return code != 0 && k->key == code;
            }
            return false;
        case BindingKind::MOUSE_BUTTON:
            if (const MouseButtonInput* b = event.as_mouse_button()) return b->button == code;
            return false;
        case BindingKind::TOUCH:
            if (const TouchInput* t = event.as_touch()) return code == ANY_FINGER || t->index == code;
            return false;
    }
    return false;
}

bool InputBinding::is_valid() const {
    switch (kind) {
        case BindingKind::KEY: return Key::is_physical(code) || Key::is_layout(code);
        case BindingKind::MOUSE_BUTTON: return code >= 1 && code <= MouseButton::MAX;
        case BindingKind::TOUCH: return code >= ANY_FINGER && code <= MAX_FINGER;
    }
    return false;
}

}  // namespace qel
