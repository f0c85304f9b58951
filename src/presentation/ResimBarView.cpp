/*
 * Polls its callbacks every frame to place the card, the slider and the text, and sends the user's
 * slider changes back through the seek callback. An unset callback is allowed and falls back to a
 * default or does nothing.
 */
#include "presentation/ResimBarView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/HSlider.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiViewport.h"
#include "ui/UiKit.h"

namespace qel {

ResimBarView::ResimBarView() : Control("ResimBarView") {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    set_mouse_filter(MouseFilter::PASS);
    _slider = make_child<HSlider>("Seek");
    _slider->set_min(0.0);
    _slider->set_max(1.0);
    _slider->set_step(0.0);
    // The arrow keys are the replay's: the slider never takes the focus.
    _slider->set_focus_mode(FocusMode::NONE);
    // Changes during a drag are held back and the release below sends one seek, so sweeping along
    // the track does not seek at every point. A change outside a drag seeks at once.
    _slider->value_changed.connect([this](double) {
        if (!_slider->is_dragging()) _seek_from_slider();
    });
    _slider->drag_ended.connect([this](bool changed) {
        if (changed) _seek_from_slider();
    });
    _text = make_child<Label>("Line");
    _text->add_theme_font_size_override("font_size", UiKit::fs(TEXT_SIZE));
    _text->add_theme_color_override("font_color", UiKit::TEXT);
    _text->set_horizontal_alignment(HAlign::CENTER);
    _text->set_mouse_filter(MouseFilter::IGNORE);
}

Vector2 ResimBarView::_screen() const {
    if (UiViewport* vp = viewport()) return vp->logical_size();
    return screen_size ? screen_size() : Vector2{1280.0f, 720.0f};
}

void ResimBarView::_seek_from_slider() {
    if (seek) seek(std::clamp(_slider->value(), 0.0, 1.0));
}

Rect2 ResimBarView::track_rect() const { return _slider->global_rect(); }

void ResimBarView::refresh() {
    float bar = NO_HUD_BAR;
    if (bar_height) {
        const float b = bar_height();
        // A height that is negative or not finite keeps the default, while 0 is accepted and puts
        // the card just above the screen's bottom edge.
        if (std::isfinite(b) && b >= 0.0f) bar = b;
    }
    const Vector2 s = _screen();
    set_size({WIDTH, HEIGHT});
    // On a 1280 x 720 screen with the default bar height of 120 the card's corner is (380, 528).
    set_position({std::round((s.x - WIDTH) / 2.0f), std::round(s.y - bar - HEIGHT - GAP)});
    // A drag in progress keeps its own place until it is let go.
    if (!_slider->is_dragging()) {
        const double p = progress ? progress() : 0.0;
        // Set without the signal, since value_changed would turn each frame's refresh into a seek.
        // The finite test comes first because clamp lets NaN through.
        _slider->set_value_no_signal(std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0);
    }
    const bool held = paused && paused();
    const std::string line = label ? label() : std::string();
    _text->set_text(line);
    // Set on every refresh, so the normal colour returns once the pause ends.
    _text->add_theme_color_override("font_color", held ? UiKit::GOLD : UiKit::TEXT);
    // No container: the card places its two children itself.
    const float inner = WIDTH - 2 * PAD;
    _slider->set_position({PAD, PAD});
    _slider->set_size({inner, 20.0f});
    _text->set_position({PAD, PAD + 20.0f + 4.0f});
    // The text starts at 36 and gets 64 - 12 - 28 = 24 of height, ending 4 above the card's lower
    // edge.
    _text->set_size({inner, HEIGHT - PAD - 24.0f - 4.0f});
    update_layout();
    queue_redraw();
}

void ResimBarView::on_process(double delta) {
    (void)delta;
    refresh();
}

void ResimBarView::_draw(CanvasCommandList& canvas) {
    UiKit::card_style(UiKit::ink(), 10)->draw(canvas, Rect2{0, 0, size().x, size().y});
}

}  // namespace qel
