#pragma once
// Connects a viewport to the game's window: its size as the window is
// resized, full screen, text input with the IME's candidate box placed at
// the caret, the system clipboard, and the pointer's cursor shape. Given
// the frame loop, the loop also draws through the viewport's mapping, the
// one its pointer events are mapped back with, so the content scale (and
// the bars of the KEEP aspect) holds for drawing and input alike; the
// window's own content scale then no longer applies.

namespace qel {

class GlFrameLoop;
class GlWindow;
class UiViewport;

class GlWindowHooks {
public:
    // The window must outlive the viewport's use of the hooks.
    static void install(UiViewport& viewport, GlWindow& window);
    // The loop must outlive the viewport's use of the hooks; once the
    // viewport is gone the loop draws as it did without it.
    static void install(UiViewport& viewport, GlFrameLoop& loop);
};

}  // namespace qel
