#pragma once
// Lives above every screen for the whole run of the client: applies the
// saved window mode at start, shows an optional frames-per-second counter
// at the top left (under a match's cards while one shows), and toggles full screen on F11 and on Alt+Enter on every
// screen, before any widget sees the key (so a text field never gets
// Alt+Enter). Key repeats toggle nothing.

#include <functional>

#include "platform/gfx/CanvasLayer.h"
#include "platform/input/InputEvent.h"

namespace qel {

class CanvasItem;

class FpsDisplay : public CanvasLayer {
public:
    static constexpr int LAYER = 100;

    FpsDisplay();

    // Start-up: the window mode, then the counter from [ui] "show_fps".
    void start();
    void set_enabled(bool on, bool remember = true);
    bool is_enabled() const { return _enabled; }

    // The window keys: true (and consumed) for a toggle of full screen.
    bool handle_window_key(InputEvent& event);
    static bool is_window_key(const KeyInput& key);

    // The platform's counter; unset, the frames counted over the last second.
    std::function<int()> fps;
    void note_frame(double delta);
    // Where the counter's top may stand at the least, in window pixels: a
    // match sets it below its HUD's cards; unset, the corner's (8, 8).
    std::function<float()> keep_below;
    float label_top() const;
    // Toggles full screen; the UI kit's window mode unless set (tests).
    std::function<void()> toggle_fullscreen;
    int toggles() const { return _toggles; }
    std::string label_text() const;

private:
    CanvasItem* _label = nullptr;
    bool _enabled = false;
    int _toggles = 0;
    double _window = 0.0;
    int _frames = 0;
    int _measured = 0;
};

}  // namespace qel
