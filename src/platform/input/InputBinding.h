#pragma once
// One input that drives an action: a key (a physical code, matched by the
// key's place, or a layout code, matched by its meaning), a mouse button, or
// a touch by one finger (or by any finger).

#include "platform/input/InputEvent.h"

namespace qel {

enum class BindingKind { KEY = 0, MOUSE_BUTTON = 1, TOUCH = 2 };

struct InputBinding {
    static constexpr int ANY_FINGER = -1;
    static constexpr int MAX_FINGER = 31;

    BindingKind kind = BindingKind::KEY;
    int code = 0;  // Key code, MouseButton index or finger index

    static constexpr InputBinding key(int code) { return {BindingKind::KEY, code}; }
    static constexpr InputBinding mouse_button(int button) { return {BindingKind::MOUSE_BUTTON, button}; }
    static constexpr InputBinding touch(int finger = ANY_FINGER) { return {BindingKind::TOUCH, finger}; }

    constexpr bool operator==(const InputBinding&) const = default;

    // Whether the event is a press or release of this input (echoes too).
    bool matches(const InputEvent& event) const;
    // Refused bindings: key code 0 or outside the key ranges, a button
    // outside 1..MouseButton::MAX, a finger outside ANY_FINGER..MAX_FINGER.
    bool is_valid() const;
};

}  // namespace qel
