#pragma once
// The black cover a watching machine shows while it fetches a running match
// and plays its history through at high speed: "Receiving game: N%" in the
// big classic font, magnified twice and centred on whole pixels. It takes
// every mouse event, so nothing behind it can be clicked.

#include <cstdint>
#include <string>

#include "platform/ui/Control.h"

namespace qel {

class ReceivingScreen : public Control {
public:
    static constexpr float ZOOM = 2.0f;
    static constexpr int LAYER = 120;
    static constexpr const char* FORMAT = "Receiving game: %d%%";

    ReceivingScreen();

    // Clamped to 0..100; lays the label out for the current screen.
    void set_percent(int64_t pct);
    int percent() const { return _percent; }
    const std::string& text() const { return _text; }
    // The label's top-left on the screen, at whole pixels.
    Vector2 label_corner() const { return _corner; }
    Vector2 label_size() const { return _label; }

    // A history tick's percent: tick × 100 / max(1, ticks), in 64 bits.
    static int percent_of(int64_t tick, int64_t ticks);
    // round((screen − label × ZOOM) / 2).
    static Vector2 centred(Vector2 screen, Vector2 label);

    // The screen size when there is no viewport (headless).
    Vector2 screen{1280.0f, 720.0f};

protected:
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;

private:
    Vector2 _screen() const;

    int _percent = 0;
    std::string _text;
    Vector2 _label;
    Vector2 _corner;
};

}  // namespace qel
