#pragma once
// The rebindable part of the controls: fourteen actions with up to three
// keys or mouse buttons each, saved in the section "keys" of the settings
// file and applied to the process's input map. Everything else the game
// reads from the map (fire, cancel_aim, aim_up, aim_down, the menu's
// "ui_cancel") is the packaged map that install_packaged_map writes:
//
//   fire        left mouse button
//   cancel_aim  right mouse button
//   aim_up      Page Up
//   aim_down    Page Down
//   ui_cancel   Escape
//
// A code is a physical key code (the key's place, so a binding follows the
// place whatever the layout) or, for an event without one, its layout code;
// a mouse button is MOUSE_CODE plus its index (middle, back and forward
// only); 0 is no key.
//
// Saved lists are taken only as far as they hold codes that can be bound:
// whole numbers that Key knows or MOUSE_CODE plus a bindable button, at
// most SLOTS of them; anything else is dropped with one logged line.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace qel {

class InputMap;

class Keybinds {
public:
    static constexpr int MOUSE_CODE = 1 << 28;
    static constexpr int SLOTS = 3;
    static constexpr const char* SECTION = "keys";
    static constexpr const char* MENU_CANCEL = "ui_cancel";

    struct Action {
        std::string_view name;
        std::string_view label;
        std::array<int, SLOTS> defaults;
    };
    static const std::array<Action, 14> ACTIONS;
    static constexpr std::array<std::string_view, 4> CAMERA_ACTIONS = {"camera_left", "camera_right", "camera_up",
                                                                       "camera_down"};
    static const std::array<int, 3> MOUSE_BINDABLE;

    static bool is_mouse(int code) { return code >= MOUSE_CODE; }
    // Whether a code may stand in a binding at all.
    static bool is_bindable(int64_t code);
    static int code_of(const InputEvent& event);
    static bool is_held(int code);

    static std::vector<int> defaults(std::string_view action);
    static std::vector<int> keys(std::string_view action);
    static void set_keys(std::string_view action, const std::vector<int>& list);
    // Puts the code into the slot, taking it from any other action; the
    // label of the action that lost it last, or "".
    static std::string bind(std::string_view action, int slot, int code);
    static void clear_slot(std::string_view action, int slot);
    static void reset_all();
    static void apply();

    static std::string key_name(int code);
    static std::string label_of(std::string_view action);
    // The action's row in ACTIONS, or null.
    static const Action* find(std::string_view action);

    // The packaged part of the map (see above), and the table's actions
    // with their current keys.
    static void install_packaged_map(InputMap& map);

    // Where the bindings go: the process's input map and the user's
    // settings file unless set (tests).
    static void set_input_map(InputMap* map);
    static void set_settings_path(std::filesystem::path path);
    static std::filesystem::path settings_path();

private:
    static InputMap& _map();
};

}  // namespace qel
