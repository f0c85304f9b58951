#pragma once
// Turns SDL events into device input. Keeps what translation needs across
// events: which touch finger has which index, and whether the left mouse
// button is down for mouse-to-touch emulation. Touch positions arrive from
// SDL as fractions of the window and are given back in window units.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/sdl/DeviceInput.h"

union SDL_Event;

namespace qel {

class SdlInputReader {
public:
    static constexpr int MAX_FINGERS = 10;

    // Window size in window units, for touch positions.
    void set_window_size(int width, int height);
    // When on, the left mouse button also acts as touch finger 0.
    void set_emulate_touch_from_mouse(bool on) { _emulate_touch = on; }
    bool emulates_touch_from_mouse() const { return _emulate_touch; }

    // The inputs one event stands for (none for events of no interest).
    std::vector<DeviceInput> read(const SDL_Event& event);

    // The label the current layout prints on a physical key; "" when it has none.
    static std::string key_label(int physical_code);
    // Whether the key at this place, or this mouse button, is down now.
    static bool is_key_down(int physical_code);
    static bool is_mouse_button_down(int button);

    // Forget held fingers and buttons (the window lost focus).
    void reset();

private:
    int _finger_index(std::int64_t finger, bool create);

    int _width = 1;
    int _height = 1;
    bool _emulate_touch = false;
    bool _mouse_touch_down = false;
    std::map<std::int64_t, int> _fingers;
};

}  // namespace qel
