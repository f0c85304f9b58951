/*
 * Opens an SDL window with a GL context, turns SDL events into state and signals, and paces
 * presentation. open() must succeed before drawing; each frame then calls poll_events() first and
 * swap() last. A failed open() undoes what it had set up, so it can be tried again. The cached
 * width and height are in window units, while the drawable size in pixels is asked of SDL on every
 * call.
 */
#include "platform/gfx/gl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace qel {

GlWindow::~GlWindow() { close(); }

bool GlWindow::open(const WindowSettings& settings) {
    if (_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::warn("WINDOW ", "no display: ", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    const int w = std::clamp(settings.width, MIN_SIDE, MAX_SIDE);
    const int h = std::clamp(settings.height, MIN_SIDE, MAX_SIDE);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window) {
        Log::warn("WINDOW ", "cannot open a window: ", SDL_GetError());
        // close() gives the video subsystem back only when there is a window, so this path has to
        // do it itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        Log::warn("WINDOW ", "no OpenGL 3.3 core context: ", SDL_GetError());
        close();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // epoxy reports major * 10 + minor, so 3.3 is 33. The check needs the context to be current.
    if (epoxy_gl_version() < 33) {
        Log::warn("WINDOW ", "OpenGL ", epoxy_gl_version() / 10, ".", epoxy_gl_version() % 10,
                  " is too old: 3.3 is needed");
        close();
        return false;
    }
    SDL_SetWindowMinimumSize(_window, MIN_SIDE, MIN_SIDE);
    SDL_GetWindowSize(_window, &_width, &_height);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    set_vsync(settings.vsync);
    _close_requested = false;
    _focus = true;
    _fps_window_start = _last_swap = SDL_GetPerformanceCounter();
    Log::info("WINDOW ", SDL_GetCurrentVideoDriver(), ", OpenGL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void GlWindow::close() {
    // The context goes before the window it was made for. GL objects must be deleted before this
    // call, while the context still exists. Calling close() again does nothing, and the subsystem
    // is given back once per successful open().
    if (_context) SDL_GL_DeleteContext(_context);
    _context = nullptr;
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GlWindow::make_current() {
    if (_window && _context) SDL_GL_MakeCurrent(_window, _context);
}

bool GlWindow::poll_events(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            // Stays set until the next open(), so every later poll returns false as well.
            _close_requested = true;
            close_asked.emit();
        } else if (e.type == SDL_WINDOWEVENT && _window && e.window.windowID == SDL_GetWindowID(_window)) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    _width = e.window.data1;
                    _height = e.window.data2;
                    resized.emit(_width, _height);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    const bool focus = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    // Listeners hear only real changes; a repeated report of the same focus state
                    // is dropped.
                    if (focus != _focus) {
                        _focus = focus;
                        focus_changed.emit(focus);
                    }
                    break;
                }
                case SDL_WINDOWEVENT_CLOSE:
                    _close_requested = true;
                    close_asked.emit();
                    break;
                default: break;
            }
        }
        // Runs after the window's own handling, so the handler sees the new size, focus and close
        // state.
        if (handler) handler(e);
    }
    return !_close_requested;
}

void GlWindow::set_size(int width, int height) {
    if (!_window) return;
    SDL_SetWindowSize(_window, std::clamp(width, MIN_SIDE, MAX_SIDE), std::clamp(height, MIN_SIDE, MAX_SIDE));
}

void GlWindow::set_fullscreen(bool on) {
    if (!_window || on == is_fullscreen()) return;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warn("WINDOW ", "cannot change the full-screen mode: ", SDL_GetError());
    // Updates the cached size at once, without waiting for the event. The resized signal is still
    // emitted only from poll_events().
    SDL_GetWindowSize(_window, &_width, &_height);
}

bool GlWindow::is_fullscreen() const {
    return _window && (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void GlWindow::set_vsync(bool on) {
    _vsync = on;
    if (!_window) return;
    if (!on) {
        // An interval of 0 swaps at once, -1 asks for adaptive sync and 1 waits for each refresh.
        // _vsync keeps what was asked for, not what the driver granted.
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
}

// A negative value becomes 0, which means no cap.
void GlWindow::set_max_fps(int fps) { _max_fps = std::clamp(fps, 0, 1000); }

int GlWindow::pixel_width() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int GlWindow::pixel_height() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

float GlWindow::pixel_density() const {
    // A drawable 2560 pixels wide in a window of 1280 units gives 2. An unknown or zero width
    // gives 1, so callers can divide by the result.
    const float density = _width > 0 ? static_cast<float>(pixel_width()) / _width : 1.0f;
    return density > 0 ? density : 1.0f;
}

float GlWindow::content_scale() const { return pixel_density() * _content_scale; }

void GlWindow::set_content_scale(float scale) {
    // NaN, infinite, zero and negative scales are ignored and the old one stays. Others are
    // clamped, so 10 becomes 8 and 0.1 becomes 0.25.
    if (std::isfinite(scale) && scale > 0.0f) _content_scale = std::clamp(scale, 0.25f, 8.0f);
}

void GlWindow::swap() {
    if (!_window) return;
    SDL_GL_SwapWindow(_window);
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (_max_fps > 0) {
        const std::uint64_t frame = freq / static_cast<std::uint64_t>(_max_fps);
        const std::uint64_t due = _last_swap + frame;
        if (now < due) {
            // Rounds up to whole milliseconds so the frame doesn't come early. With 1000000 ticks
            // per second and 5200 left, (5200000 + 999999) / 1000000 gives 6 ms.
            SDL_Delay(static_cast<Uint32>(((due - now) * 1000 + freq - 1) / freq));
            now = SDL_GetPerformanceCounter();
        }
    }
    // The next deadline counts from the actual time, not from the ideal one, so a late frame isn't
    // followed by a burst of short ones.
    _last_swap = now;
    ++_fps_frames;
    // The count is published once at least a second has passed and is not scaled, so a long frame
    // that ends the window is counted in full.
    if (now - _fps_window_start >= freq) {
        _fps = _fps_frames;
        _fps_frames = 0;
        _fps_window_start = now;
    }
}

bool GlWindow::set_clipboard_text(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::warn("WINDOW ", "cannot set the clipboard: ", SDL_GetError());
        return false;
    }
    return true;
}

std::string GlWindow::clipboard_text() {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocates the returned text, so it is copied first and then released with SDL's own
    // free.
    SDL_free(text);
    return out;
}

}  // namespace qel
