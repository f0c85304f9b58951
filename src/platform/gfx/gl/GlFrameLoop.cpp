/*
 * Runs one frame in a fixed order: events, scene ticks, sound, drawing, optional read-back, then
 * the swap. Both frame() overloads end in _run(), which either passes on the given wall delta or
 * leaves the timing to the driver. Until open() has succeeded, a frame does nothing and returns
 * false.
 */
#include "platform/gfx/gl/GlFrameLoop.h"

#include <SDL.h>

#include "platform/audio/AudioServer.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/input/InputRouter.h"

namespace qel {

GlFrameLoop::GlFrameLoop(SceneTree& tree) : _tree(tree), _driver(tree) {}

bool GlFrameLoop::open(const WindowSettings& settings) {
    if (!_window.open(settings)) return false;
    if (!_renderer.init()) {
        _window.close();
        return false;
    }
    SdlInputReader::install_layout_lookup();
    return true;
}

bool GlFrameLoop::frame() { return _run(0.0, true); }

bool GlFrameLoop::frame(double wall_delta) { return _run(wall_delta, false); }

bool GlFrameLoop::_run(double wall_delta, bool measured) {
    if (!is_open()) return false;
    const bool open = _window.poll_events([&](const SDL_Event& e) {
        // Set before each event because poll_events() has already applied a size change when the
        // handler runs, so the reader gets the size that goes with this event.
        _reader.set_window_size(_window.width(), _window.height());
        if (_router) _reader.feed(e, *_router);
    });
    if (measured)
        _driver.frame();
    else
        _driver.frame(wall_delta);
    AudioServer::shared().update();

    const int width = _window.pixel_width(), height = _window.pixel_height();
    if (const std::optional<CanvasPlacement> placed = _placement ? _placement() : std::nullopt) {
        const float density = _window.pixel_density();
        const Transform2D to_pixels = Transform2D::scaling({density, density}) * placed->to_window;
        _renderer.set_view(to_pixels);
        const CanvasFrame canvas = CanvasFrameBuilder::build(_tree, placed->canvas_size);
        // Grows an empty rectangle at the canvas origin to the far corner. With density 2, a
        // window scale of 1.5 and offset (0, 40), a 640 by 360 canvas covers pixels (0, 80) to
        // (1920, 1160).
        const Rect2 content = Rect2{to_pixels.xform({}), {}}.expand(to_pixels.xform(placed->canvas_size));
        _renderer.begin_screen(width, height, _clear, content);
        _renderer.draw_frame(canvas);
    } else {
        // Items are laid out in window units; the renderer scales them to pixels.
        const float scale = _window.content_scale();
        _renderer.set_content_scale(scale);
        const Vector2 viewport{static_cast<float>(width) / scale, static_cast<float>(height) / scale};
        const CanvasFrame canvas = CanvasFrameBuilder::build(_tree, viewport);
        _renderer.begin_screen(width, height, _clear);
        _renderer.draw_frame(canvas);
    }
    _renderer.flush();
    // Read before the swap, since the back buffer's contents are undefined after it.
    if (_capture) {
        _captured = _renderer.read_pixels();
        _capture = false;
    }
    _window.swap();
    return open;
}

}  // namespace qel
