/*
 * Builds one tick's sample from the device's action bits, the touch controls when present and the
 * commands queued by push. Each call empties the queue and takes one touch fire state, so it
 * belongs once in each tick.
 */
#include "core/LocalInput.h"

#include <cmath>
#include <string>

#include "core/SimInput.h"

namespace qel {

namespace {

double clamp_to(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Halves away from zero.
int64_t round_half_away(double v) { return static_cast<int64_t>(std::round(v)); }

// Rounded first, then clamped: the clamp bounds are whole numbers, so the
// result stays whole.
double whole_pointer(float v) {
    // Limiting the value before rounding keeps the integer cast in range; NaN and infinities
    // become 0.
    constexpr double WIDE = 2.0 * SimInput::POINTER_LIMIT;
    return std::isfinite(v) ? static_cast<double>(round_half_away(clamp_to(v, -WIDE, WIDE))) : 0.0;
}

}  // namespace

void LocalInput::push(std::string_view command, std::vector<double> args) {
    _queue.push_back(SampleCommand{std::string(command), std::move(args)});
}

InputSample LocalInput::live_sample(const InputDevice& device, const SimInput& world_input) {
    InputSample s;
    for (size_t i = 0; i < SimInput::ACTIONS.size(); ++i) {
        const std::string_view a = SimInput::ACTIONS[i];
        if (!device.defines(a)) continue;
        // The bit is the action's index, so the order of ACTIONS fixes the meaning of every
        // sample.
        const int64_t b = int64_t{1} << i;
        if (device.is_down(a)) s.held |= b;
        if (device.went_down(a)) s.pressed |= b;
        if (device.went_up(a)) s.released |= b;
    }
    if (keys_blocked) {
        s.held &= ~SimInput::KEYBOARD_ACTIONS;
        s.pressed &= ~SimInput::KEYBOARD_ACTIONS;
        s.released &= ~SimInput::KEYBOARD_ACTIONS;
    }
    if (world_click.is_swallowed()) s.pressed &= ~SimInput::FIRE;

    Vec2 p{};
    if (touch != nullptr) {
        // Touch replaces the device's fire bits after the blocks above, which therefore do not
        // affect it.
        s.held &= ~SimInput::FIRE;
        s.pressed &= ~SimInput::FIRE;
        s.released &= ~SimInput::FIRE;
        const bool down = touch->take_fire();
        if (down) s.held |= SimInput::FIRE;
        // States down, down, up over three calls give pressed, no edge, released.
        if (down && !_touch_prev_fire) s.pressed |= SimInput::FIRE;
        if (_touch_prev_fire && !down) s.released |= SimInput::FIRE;
        _touch_prev_fire = down;
        p = touch->pointer_world();
    } else if (const std::optional<Vec2> wp = device.world_pointer()) {
        p = *wp;
    }

    s.commands = std::move(_queue);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    _queue.clear();

    const Vec2 c = world_input.clamp_pointer(whole_pointer(p.x), whole_pointer(p.y));
    s.pointer_x = static_cast<double>(static_cast<int64_t>(c.x));
    s.pointer_y = static_cast<double>(static_cast<int64_t>(c.y));
    return s;
}

}  // namespace qel
