#pragma once
// Whether this run gets a window and a sound device. A run is headless when
// it was started with "--headless" or when there is no display to open a
// window on; headless runs draw nothing and play nothing, and nothing else
// about them changes.

namespace qel {

class MediaMode {
public:
    // True when argv holds "--headless".
    static bool headless_requested(int argc, const char* const* argv);
    // True when a display server is reachable by name (X11 or Wayland), or a
    // video driver was chosen explicitly through SDL_VIDEODRIVER.
    static bool display_available();
    // The decision: a window only when not asked to be headless and a display exists.
    static bool wants_window(int argc, const char* const* argv);
};

}  // namespace qel
