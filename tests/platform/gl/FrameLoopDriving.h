#pragma once
// Driving a window's frame loop from a test as a player would: a key or a
// left click pushed as real SDL events (down, a frame, up, a frame), frames
// run until something holds, and the next frame kept as a picture under
// test-output/<folder>/.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"

namespace qel::test {

// Opens the loop's window hidden and without vsync; false without a display or GL 3.3.
inline bool open_hidden(GlFrameLoop& loop, int width, int height) {
    WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.hidden = true;
    ws.vsync = false;
    return loop.open(ws);
}

inline void press_key(GlFrameLoop& loop, Uint32 window_id, SDL_Scancode code) {
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.windowID = window_id;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
        loop.frame(1.0 / 60);
    }
}

inline void click_at(GlFrameLoop& loop, Uint32 window_id, Vector2 at) {
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
        loop.frame(1.0 / 60);
    }
}

inline bool frames_until(GlFrameLoop& loop, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) loop.frame(1.0 / 60);
    return done();
}

inline Image keep_next_frame(GlFrameLoop& loop, const std::string& folder, const std::string& name) {
    loop.capture_next_frame();
    loop.frame(1.0 / 60);
    const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / folder;
    std::filesystem::create_directories(dir);
    ImageIO::save_png((dir / name).string(), loop.captured());
    return loop.captured();
}

}  // namespace qel::test
