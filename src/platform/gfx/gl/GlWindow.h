#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. It owns the SDL
// video subsystem while open, reports focus, size and close requests, caps
// the frame rate, and measures frames per second. Opening fails cleanly
// (false, one logged line) when there is no display or no GL 3.3; callers
// then run as if headless.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Signal.h"

union SDL_Event;
struct SDL_Window;

namespace qel {

struct WindowSettings {
    std::string title = "Qel";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests and benchmarks draw without showing
};

class GlWindow {
public:
    static constexpr int MIN_SIDE = 64;
    static constexpr int MAX_SIDE = 16384;

    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool open(const WindowSettings& settings);
    void close();
    bool is_open() const { return _window != nullptr; }
    SDL_Window* sdl_window() const { return _window; }

    // Makes this window's GL context the current one (when a program has
    // more than one window).
    void make_current();

    // Handles window events itself (size, focus, close) and passes every
    // event, those included, to `handler`. Returns false once closing was asked.
    bool poll_events(const std::function<void(const SDL_Event&)>& handler = {});
    bool close_requested() const { return _close_requested; }

    // Asks for a new size in window units (clamped to MIN_SIDE..MAX_SIDE);
    // width() and height() follow once the system reports the change.
    void set_size(int width, int height);
    // Desktop-sized borderless full screen, or back to the window it was.
    void set_fullscreen(bool on);
    bool is_fullscreen() const;
    // Off, on, or adaptive when the driver has it (falls back to on).
    void set_vsync(bool on);
    bool vsync() const { return _vsync; }
    // 0: no cap. swap() waits so frames come no faster than this.
    void set_max_fps(int fps);
    int max_fps() const { return _max_fps; }

    // Size in window units and in drawable pixels (larger on high-density screens).
    int width() const { return _width; }
    int height() const { return _height; }
    int pixel_width() const;
    int pixel_height() const;
    // Drawable pixels per window unit (above 1 on high-density screens).
    float pixel_density() const;
    // Pixels per window unit, times the game's own content scale.
    float content_scale() const;
    void set_content_scale(float scale);
    bool has_focus() const { return _focus; }

    // Presents the frame and waits for the frame cap.
    void swap();
    // Frames presented over the last whole second.
    int fps() const { return _fps; }

    static bool set_clipboard_text(const std::string& text);
    static std::string clipboard_text();

    Signal<bool> focus_changed;
    Signal<int, int> resized;  // window units
    Signal<> close_asked;

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width = 0;
    int _height = 0;
    float _content_scale = 1.0f;
    bool _focus = true;
    bool _vsync = true;
    bool _close_requested = false;
    int _max_fps = 0;
    std::uint64_t _last_swap = 0;
    std::uint64_t _fps_window_start = 0;
    int _fps_frames = 0;
    int _fps = 0;
};

}  // namespace qel
