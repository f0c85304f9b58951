#pragma once
// The per-tick input sample and the rule side's view of it.
//
// The simulation never reads devices. Each tick the match controller takes
// one sample (this machine's, a bot's, a peer's or a replayed one), records it
// and makes it current with apply(); every rule then asks SimInput what is
// held, pressed, where the pointer is and which commands came.
//
// A sample is a JSON array:
//   [held, pressed, released, pointer x, pointer y, commands(, still)]
// the three masks are action bits (ACTIONS), the pointer is in whole world
// pixels, commands is a list of [name, [args...]]. The seventh field belongs
// to the lockstep layer and is ignored here.
//
// Samples from outside are checked field by field before use: a bad field is
// dropped (or a number clamped) with one logged line per sample. The pointer
// is clamped to the arena plus POINTER_MARGIN for local and received samples
// alike, so every peer applies the same value.
//
// Out-of-range input is clamped (numbers, the pointer); a malformed field is
// dropped.

#include <array>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/InputDevice.h"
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
    static bool is_action_pressed(std::string_view action);
    static bool is_action_just_pressed(std::string_view action);
    static bool is_action_just_released(std::string_view action);
    static Vec2 mouse();
    static bool world_click();
    static void take_click();
    static const nlohmann::json& commands();
    static int64_t held() { return _held; }
    static int64_t pressed() { return _pressed; }
    static int64_t released() { return _released; }

    // Machine side.
    static void push(std::string_view command, nlohmann::json args = nlohmann::json::array());
    static void drop_queued();
    static const nlohmann::json& queued() { return _queue; }
    static nlohmann::json live_sample(const InputDevice& device);
    // Makes a sample current. Returns false when some field was dropped or
    // clamped (logged once); the sample is still applied as far as it is sound.
    static bool apply(const nlohmann::json& sample);
    static nlohmann::json idle_sample();

    // The arena size that bounds the pointer; 0 × 0 for none known.
    static void set_arena_size(int32_t width, int32_t height);
    static Vec2 clamp_pointer(double x, double y);
    static bool within_pointer_bounds(double x, double y);

    static bool keys_blocked;
    static TouchSource* touch;

    // Back to the state of a fresh process (tests, a new match screen).
    static void reset();

private:
    struct Bounds {
        double lo_x, lo_y, hi_x, hi_y;
    };
    static Bounds _pointer_bounds();

    static int64_t _held;
    static int64_t _pressed;
    static int64_t _released;
    static Vec2 _pointer;
    static nlohmann::json _commands;
    static nlohmann::json _queue;
    static bool _click_taken;
    static bool _touch_prev_fire;
    static int32_t _arena_w;
    static int32_t _arena_h;
};

}  // namespace qel
