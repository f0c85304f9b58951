#pragma once
// Connects a viewport to the game's window: full screen, text input with the
// IME's candidate box placed at the caret, the system clipboard, and the
// pointer's cursor shape.

namespace qel {

class GlWindow;
class UiViewport;

class GlWindowHooks {
public:
    // The window must outlive the viewport's use of the hooks.
    static void install(UiViewport& viewport, GlWindow& window);
};

}  // namespace qel
