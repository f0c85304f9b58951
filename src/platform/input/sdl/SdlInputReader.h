#pragma once
// Turns SDL events into the engine's input events: keys by their place
// (SDL scancodes are USB HID usages, the numbering Key uses) and by their
// meaning in the current layout, repeats and modifiers; mouse buttons with
// the extra ones, the wheel as presses of its buttons, motion with its
// relative part; touch fingers numbered from 0 in window units; committed
// text as text events.
//
// feed() routes what it reads through an InputRouter (the InputMap and the
// unhandled-input routing) and lets every input go when the window loses
// focus. Mouse-to-touch emulation is the router's.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace qel {

class InputRouter;

class SdlInputReader {
public:
    static constexpr int MAX_FINGERS = 10;
    static constexpr int MAX_WHEEL_NOTCHES = 10;  // per event and direction

    // Window size in window units, for touch positions.
    void set_window_size(int width, int height);

    // The events one SDL event stands for (none for events of no interest).
    std::vector<InputEvent> read(const SDL_Event& event);
    // Reads and dispatches; a focus loss releases every held input.
    void feed(const SDL_Event& event, InputRouter& router);
    // The typed text of a text-input event ("" for any other event).
    static std::string text_of(const SDL_Event& event);

    // Our layout code for an SDL key code (0 when it has none).
    static int layout_code(std::int32_t sdl_key);
    // Our button index for an SDL button number (0 when out of range).
    static int button_index(int sdl_button);
    // SDL's modifier bits as the engine's modifier set.
    static KeyModifiers modifiers_of(std::uint16_t sdl_mod);
    // Lets Key ask the current keyboard layout what it prints on a key.
    static void install_layout_lookup();

    // Forget held fingers (the window lost focus).
    void reset() { _fingers.clear(); }

private:
    int _finger_index(std::int64_t finger, bool create);

    int _width = 1;
    int _height = 1;
    std::map<std::int64_t, int> _fingers;
};

}  // namespace qel
