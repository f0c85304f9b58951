#pragma once
// One displayed frame of a windowed run, in order: window events become
// input events routed through the InputRouter (focus loss lets every input
// go), the tree runs its ticks and frame callbacks on wall time, sound is
// serviced, every visible item is drawn in drawing order where the canvas
// is placed in the window, and the frame is presented under the frame cap.
// A headless run uses HeadlessDriver instead and nothing else changes.

#include <functional>
#include <memory>
#include <optional>

#include "platform/gfx/Color.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/input/sdl/SdlInputReader.h"
#include "platform/scene/FrameDriver.h"

namespace qel {

class InputRouter;
class SceneTree;

// Where the tree's canvas lies in the window, in window units (those of
// SDL's pointer events): the canvas size the camera and the controls are
// laid out in, and canvas units to window units. Whatever input maps back
// from window units must use the same placement, so a click lands where its
// target was drawn. The window outside the placed canvas shows black bars.
struct CanvasPlacement {
    Vector2 canvas_size;
    Transform2D to_window;
};

class GlFrameLoop {
public:
    // Asked once per drawn frame; none: the canvas fills the window at the
    // window's own content scale.
    using PlacementSource = std::function<std::optional<CanvasPlacement>()>;

    explicit GlFrameLoop(SceneTree& tree);

    // Opens the window and the renderer and lets key labels follow the
    // keyboard layout; false (logged) when there is no display or GL 3.3.
    bool open(const WindowSettings& settings);
    bool is_open() const { return _window.is_open() && _renderer.ready(); }

    GlWindow& window() { return _window; }
    GlCanvasRenderer& renderer() { return _renderer; }
    void set_router(InputRouter* router) { _router = router; }
    void set_clear_color(Color c) { _clear = c; }
    void set_placement_source(PlacementSource source) { _placement = std::move(source); }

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
    PlacementSource _placement;
    Color _clear = Color::black();
    bool _capture = false;
    Image _captured;
};

}  // namespace qel
