/*
 * Combines the command line and the environment into one choice, where "--headless" outranks any
 * display variable.
 */
#include "platform/gfx/gl/MediaMode.h"

#include <string_view>

#include "platform/os/Env.h"

namespace qel {

namespace {
// A variable that reads as empty counts as not set.
bool env_set(const char* name) { return !Env::get(name).empty(); }
}  // namespace

bool MediaMode::headless_requested(int argc, const char* const* argv) {
    // Starts at 1 because argv[0] holds the program's name.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::string_view(argv[i]) == "--headless") return true;
    return false;
}

bool MediaMode::display_available() {
    return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY") || env_set("SDL_VIDEODRIVER");
}

bool MediaMode::wants_window(int argc, const char* const* argv) {
    return !headless_requested(argc, argv) && display_available();
}

}  // namespace qel
