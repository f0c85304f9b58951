#pragma once
// One displayed frame of a windowed run, in order: window events become
// input events routed through the InputRouter (focus loss lets every input
// go), the tree runs its ticks and frame callbacks on wall time, sound is
// serviced, every visible item is drawn in drawing order under the content
// scale, and the frame is presented under the frame cap. A headless run
// uses HeadlessDriver instead and nothing else changes.

#include <memory>

#include "platform/gfx/Color.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/input/sdl/SdlInputReader.h"
#include "platform/scene/FrameDriver.h"

namespace qel {

class InputRouter;
class SceneTree;

class GlFrameLoop {
public:
    explicit GlFrameLoop(SceneTree& tree);

    // Opens the window and the renderer and lets key labels follow the
    // keyboard layout; false (logged) when there is no display or GL 3.3.
    bool open(const WindowSettings& settings);
    bool is_open() const { return _window.is_open() && _renderer.ready(); }

    GlWindow& window() { return _window; }
    GlCanvasRenderer& renderer() { return _renderer; }
    void set_router(InputRouter* router) { _router = router; }
    void set_clear_color(Color c) { _clear = c; }

    // The next frame is also read back (before it is presented).
    void capture_next_frame() { _capture = true; }
    const Image& captured() const { return _captured; }

    // False once the window was asked to close (the frame is still run).
    bool frame();
    // As frame(), with a fixed wall delta (scripted runs).
    bool frame(double wall_delta);

private:
    bool _run(double wall_delta, bool measured);

    SceneTree& _tree;
    GlWindow _window;
    GlCanvasRenderer _renderer;
    SdlInputReader _reader;
    FrameDriver _driver;
    InputRouter* _router = nullptr;
    Color _clear = Color::black();
    bool _capture = false;
    Image _captured;
};

}  // namespace qel
