#pragma once
// The re-simulation bar on screen: a card centred above the spell bar with
// the seek bar (how far the re-simulation stands in its log; a press or a
// drag on it seeks there) and the line of tick, length, speed and "paused".
// It shows what its sources answer and hands seeks on; it changes nothing
// itself, so the replay plays the same with or without it.

#include <functional>
#include <string>

#include "platform/ui/Control.h"

namespace qel {

class HSlider;
class Label;

class ResimBarView : public Control {
public:
    static constexpr float WIDTH = 520.0f;
    static constexpr float HEIGHT = 64.0f;
    static constexpr float PAD = 12.0f;
    static constexpr float GAP = 8.0f;
    static constexpr float NO_HUD_BAR = 120.0f;
    static constexpr int TEXT_SIZE = 15;

    ResimBarView();

    // How far the replay stands in its log, 0 to 1.
    std::function<double()> progress;
    std::function<std::string()> label;
    std::function<bool()> paused;
    // A share of the log to seek to, 0 to 1 (from the seek bar).
    std::function<void(double)> seek;
    // The height of the spell bar under it (none: NO_HUD_BAR).
    std::function<float()> bar_height;
    // The screen size when there is no viewport (the match's interface
    // layer); none: 1280 x 720.
    std::function<Vector2()> screen_size;

    // Reads the sources and lays the card out (every frame).
    void refresh();
    HSlider* slider() const { return _slider; }
    Label* text() const { return _text; }
    // The seek bar's track on the screen.
    Rect2 track_rect() const;

protected:
    void on_process(double delta) override;
    void _draw(CanvasCommandList& canvas) override;

private:
    Vector2 _screen() const;
    void _seek_from_slider();

    HSlider* _slider = nullptr;
    Label* _text = nullptr;
};

}  // namespace qel
