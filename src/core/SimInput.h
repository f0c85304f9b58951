#pragma once
// The current input sample of one world and the rule side's view of it.
//
// The simulation never reads devices. Each tick the match controller takes
// one sample (this machine's, a bot's, a peer's or a replayed one), records it
// and makes it current with apply(); every rule then asks the world's
// SimInput what is held, pressed, where the pointer is and which commands
// came. The machine side (the command queue, live samples, the touch source,
// the blocked keyboard) is LocalInput's.
//
// The pointer is clamped to the arena plus POINTER_MARGIN whatever the
// sample's source, so every peer applies the same value.
//
// Out-of-range input is clamped (numbers, the pointer); a malformed field is
// dropped.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/InputSample.h"
#include "core/Vec2.h"

namespace qel {

class SimInput {
public:
    // Bit i of a mask is ACTIONS[i].
    static constexpr std::array<std::string_view, 11> ACTIONS = {
        "move_left", "move_right", "high_jump", "long_jump", "fire", "cancel_aim",
        "aim_up", "aim_down", "detower", "turn_around", "far_flash"};
    static constexpr int64_t ALL_ACTIONS = (int64_t{1} << ACTIONS.size()) - 1;
    static constexpr int64_t FIRE = int64_t{1} << 4;
    static constexpr int64_t CANCEL_AIM = int64_t{1} << 5;
    // What a blocked keyboard (the chat line) suppresses: all but fire and cancel_aim.
    static constexpr int64_t KEYBOARD_ACTIONS = ALL_ACTIONS & ~(FIRE | CANCEL_AIM);

    // The pointer may lie this far outside the arena (aiming off screen).
    static constexpr int32_t POINTER_MARGIN = 4096;
    // Bound of the pointer while no arena size is known.
    static constexpr int32_t POINTER_LIMIT = 1 << 20;
    // Bounds of a sample's command list.
    static constexpr size_t MAX_COMMANDS = 32;
    static constexpr size_t MAX_COMMAND_ARGS = 8;
    static constexpr size_t MAX_COMMAND_NAME = 32;

    // Bit value of an action name; 0 for an unknown name. Bots and the
    // lockstep layer build samples with it.
    static int64_t _bit(std::string_view action);

    // Rule side: answers from the current sample.
    bool is_action_pressed(std::string_view action) const;
    bool is_action_just_pressed(std::string_view action) const;
    bool is_action_just_released(std::string_view action) const;
    Vec2 mouse() const { return _pointer; }
    bool world_click() const;
    void take_click() { _click_taken = true; }
    const std::vector<SampleCommand>& commands() const { return _commands; }
    int64_t held() const { return _held; }
    int64_t pressed() const { return _pressed; }
    int64_t released() const { return _released; }

    // Makes a sample current and clears the click-taken flag. Returns false
    // when the pointer had to be clamped (the clamped value is applied) or a
    // component was not a number (the current one is kept).
    // Masks and commands are taken as given: samples from outside come
    // through SampleJson, which bounds them first.
    bool apply(const InputSample& sample);
    // [0, 0, 0, trunc(pointer x), trunc(pointer y), []] of the current pointer.
    InputSample idle_sample() const;

    // The arena size that bounds the pointer; 0 x 0 for none known.
    void set_arena_size(int32_t width, int32_t height);
    Vec2 clamp_pointer(double x, double y) const;
    bool within_pointer_bounds(double x, double y) const;

private:
    struct Bounds {
        double lo_x, lo_y, hi_x, hi_y;
    };
    Bounds _pointer_bounds() const;

    int64_t _held = 0;
    int64_t _pressed = 0;
    int64_t _released = 0;
    Vec2 _pointer{};
    std::vector<SampleCommand> _commands;
    bool _click_taken = false;
    int32_t _arena_w = 0;
    int32_t _arena_h = 0;
};

}  // namespace qel
