#pragma once
// Gathers a CanvasFrame from a scene tree: runs pending redraws of visible
// items, then lists every visible item that has something to draw. The
// window backend calls it once per displayed frame; headless runs never do.

#include "platform/gfx/CanvasFrame.h"

namespace qel {

class SceneTree;

class CanvasFrameBuilder {
public:
    // `viewport_size` in screen pixels; the current camera is told it.
    static CanvasFrame build(SceneTree& tree, Vector2 viewport_size);
};

}  // namespace qel
