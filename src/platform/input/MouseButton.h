#pragma once
// Mouse button indices as input events carry them. The wheel comes as
// presses of its own buttons (a press and a release per notch).

namespace qel {

struct MouseButton {
    static constexpr int NONE = 0;
    static constexpr int LEFT = 1;
    static constexpr int RIGHT = 2;
    static constexpr int MIDDLE = 3;
    static constexpr int WHEEL_UP = 4;
    static constexpr int WHEEL_DOWN = 5;
    static constexpr int WHEEL_LEFT = 6;
    static constexpr int WHEEL_RIGHT = 7;
    static constexpr int BACK = 8;     // first extra button
    static constexpr int FORWARD = 9;  // second extra button
    static constexpr int MAX = 31;     // indices above are refused

    // Bit of a button in a motion event's mask of held buttons.
    static constexpr unsigned mask(int button) { return button > 0 && button <= MAX ? 1u << (button - 1) : 0u; }
};

}  // namespace qel
