/*
 * Holds one sample and answers questions about it until the next apply replaces it. Action names
 * are resolved to mask bits by _bit, and the pointer check and the clamp share one set of bounds.
 * take_click hides the click for the rest of the current sample, and apply makes it available
 * again.
 */
#include "core/SimInput.h"

#include <cmath>

namespace qel {

namespace {

double clamp_to(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// "fire" sits at index 4 and gives 16, equal to FIRE. An unknown name gives no bit, so the queries
// answer false for it.
int64_t SimInput::_bit(std::string_view action) {
    for (size_t i = 0; i < ACTIONS.size(); ++i) {
        if (ACTIONS[i] == action) return int64_t{1} << i;
    }
    return 0;
}

bool SimInput::is_action_pressed(std::string_view action) const { return (_held & _bit(action)) != 0; }
bool SimInput::is_action_just_pressed(std::string_view action) const { return (_pressed & _bit(action)) != 0; }
bool SimInput::is_action_just_released(std::string_view action) const { return (_released & _bit(action)) != 0; }
bool SimInput::world_click() const { return (_pressed & FIRE) != 0 && !_click_taken; }

void SimInput::set_arena_size(int32_t width, int32_t height) {
    _arena_w = width > 0 ? width : 0;
    _arena_h = height > 0 ? height : 0;
}

SimInput::Bounds SimInput::_pointer_bounds() const {
    // Both sides must be known. A 1000 x 600 arena allows x from -4096 to 5096 and y from -4096 to
    // 4696.
    if (_arena_w > 0 && _arena_h > 0) {
        return Bounds{-POINTER_MARGIN, -POINTER_MARGIN, static_cast<double>(_arena_w) + POINTER_MARGIN,
                      static_cast<double>(_arena_h) + POINTER_MARGIN};
    }
    return Bounds{-POINTER_LIMIT, -POINTER_LIMIT, POINTER_LIMIT, POINTER_LIMIT};
}

bool SimInput::within_pointer_bounds(double x, double y) const {
    const Bounds b = _pointer_bounds();
    return x >= b.lo_x && x <= b.hi_x && y >= b.lo_y && y <= b.hi_y;
}

Vec2 SimInput::clamp_pointer(double x, double y) const {
    const Bounds b = _pointer_bounds();
    return Vec2{static_cast<float>(clamp_to(x, b.lo_x, b.hi_x)), static_cast<float>(clamp_to(y, b.lo_y, b.hi_y))};
}

bool SimInput::apply(const InputSample& sample) {
    // A component that is not a number keeps the current one.
    const double x = std::isfinite(sample.pointer_x) ? sample.pointer_x : _pointer.x;
    const double y = std::isfinite(sample.pointer_y) ? sample.pointer_y : _pointer.y;
    // Tested before clamping; a replaced NaN or infinity differs from the sample's value and so
    // also yields false.
    const bool sound = x == sample.pointer_x && y == sample.pointer_y && within_pointer_bounds(x, y);
    _held = sample.held;
    _pressed = sample.pressed;
    _released = sample.released;
    _pointer = clamp_pointer(x, y);
    _commands = sample.commands;
    _click_taken = false;
    return sound;
}

InputSample SimInput::idle_sample() const {
    InputSample s;
    // The cast cuts toward zero, so -3.7 becomes -3.
    s.pointer_x = static_cast<double>(static_cast<int64_t>(_pointer.x));
    s.pointer_y = static_cast<double>(static_cast<int64_t>(_pointer.y));
    return s;
}

}  // namespace qel
