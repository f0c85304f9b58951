#pragma once
// The match screen's pause menu: a display layer over the match with a veil
// that takes every pointer press, and a centred card with the title, the
// music volume (its slider saves the volume as it moves), Resume, Skip Turn
// (touch screens only), Resign and Leave Match. What the buttons do is the
// screen's: the menu only reports the press.

#include <functional>
#include <string>

#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/Vector2.h"

namespace qel {

class Button;
class ColorRect;
class HSlider;
class Label;
class PanelContainer;

class PauseMenu : public CanvasLayer {
public:
    static constexpr int LAYER = 10;
    static constexpr float MIN_WIDTH = 320.0f;

    PauseMenu();

    std::function<void()> on_resume;
    std::function<void()> on_skip;
    std::function<void()> on_resign;
    std::function<void()> on_leave;
    // The music volume, 0..1: read when the menu opens, set as the slider moves.
    std::function<double()> volume;
    std::function<void(double)> set_volume;

    // What the menu shows when it opens.
    struct Opening {
        bool resign = false;
        bool touch = false;
        bool skip = false;  // touch screens only
        Vector2 window{1280.0f, 720.0f};
    };
    void open(const Opening& how);
    void close();
    bool is_open() const { return is_visible(); }
    // The touch panel's zoom for a window height: clamp(h / 480, 1, 3).
    static float touch_scale(float window_height);
    // The per-cent text of a volume: "%d%%" of round(volume * 100).
    static std::string percent(double volume);

    Button* resume_button() const { return _resume; }
    Button* skip_button() const { return _skip; }
    Button* resign_button() const { return _resign; }
    Button* leave_button() const { return _leave; }
    HSlider* volume_slider() const { return _slider; }
    Label* volume_label() const { return _percent; }
    PanelContainer* panel() const { return _panel; }

private:
    void _build();
    Button* _menu_button(const std::string& label, const std::function<void()>& press);
    void _fit(Vector2 window, float k);

    ColorRect* _veil = nullptr;
    PanelContainer* _panel = nullptr;
    Node* _column = nullptr;
    Label* _percent = nullptr;
    HSlider* _slider = nullptr;
    Button* _resume = nullptr;
    Button* _skip = nullptr;
    Button* _resign = nullptr;
    Button* _leave = nullptr;
    bool _opening = false;
};

}  // namespace qel
