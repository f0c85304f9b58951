/*
 * Maps a horizontal position to a Range value and back, and draws the result. Pointer, wheel and
 * key events change the value through set_ratio() or set_value(), and drawing derives the
 * grabber's place from ratio(), so no pixel position is stored. _dragging links a press to the
 * motion and release that follow.
 */
#include "platform/ui/HSlider.h"

#include <algorithm>
#include <cmath>

namespace qel {

HSlider::HSlider(std::string name) : Range(std::move(name)) { set_focus_mode(FocusMode::ALL); }

void HSlider::set_editable(bool on) {
    _editable = on;
    if (!on) {
        _dragging = false;
        if (has_focus()) release_focus();
    }
    queue_redraw();
}

float HSlider::grabber_center_x() const {
    const float gw = _grabber_width();
    // The centre stays half a grabber inside each end. With width 110, grabber 10 and ratio 0.25
    // it lies at 0.25 * 100 + 5 = 30.
    return static_cast<float>(ratio()) * std::max(0.0f, size().x - gw) + gw * 0.5f;
}

// The inverse of grabber_center_x(): x = 30 gives (30 - 5) / 100 = 0.25. A slider no wider than
// its grabber has no travel, so the ratio becomes 0 and the division is avoided.
void HSlider::_set_from_x(float x) {
    const float gw = _grabber_width();
    const float travel = size().x - gw;
    set_ratio(travel > 0.0f ? static_cast<double>((x - gw * 0.5f) / travel) : 0.0);
}

// A step of 0 would leave the keys and wheel without effect, so a range of 0 to 50 then moves by
// 0.5.
double HSlider::_key_step() const { return step() > 0.0 ? step() : (max_value() - min_value()) / 100.0; }

Vector2 HSlider::_minimum_size() const {
    const Vector2 track = get_theme_stylebox("slider")->minimum_size();
    return {std::max(track.x, _grabber_width()),
            std::max(track.y, static_cast<float>(get_theme_constant("grabber_height")))};
}

bool HSlider::_gui_input(const UiEvent& e) {
    if (!_editable) return false;
    switch (e.kind) {
        case UiEvent::Kind::POINTER_BUTTON:
            if (e.button != PointerButton::LEFT) return false;
            if (e.pressed) {
                _dragging = true;
                // Saved before the press moves the value, so a click that only jumps the grabber
                // still reports a change in drag_ended.
                _drag_start_value = value();
                drag_started.emit();
                _set_from_x(e.position.x);
            } else if (_dragging) {
                _dragging = false;
                drag_ended.emit(value() != _drag_start_value);
            }
            queue_redraw();
            return true;
        case UiEvent::Kind::POINTER_MOTION:
            if (!_dragging) return false;
            _set_from_x(e.position.x);
            return true;
        case UiEvent::Kind::WHEEL:
            if (!_scrollable || e.wheel.y == 0.0f) return false;
            set_value(value() + (e.wheel.y > 0.0f ? _key_step() : -_key_step()));
            return true;
        case UiEvent::Kind::KEY:
            if (!e.pressed) return false;
            switch (e.key) {
                case UiKey::LEFT: set_value(value() - _key_step()); return true;
                case UiKey::RIGHT: set_value(value() + _key_step()); return true;
                case UiKey::HOME: set_value(min_value()); return true;
                case UiKey::END: set_value(max_value()); return true;
                default: return false;
            }
        default:
            return false;
    }
}

void HSlider::_draw(CanvasCommandList& canvas) {
    const StyleBoxRef track = get_theme_stylebox("slider");
    const float track_h = std::max(track->minimum_size().y, 4.0f);
    const float ty = std::floor((size().y - track_h) * 0.5f);
    track->draw(canvas, {0.0f, ty, size().x, track_h});
    const float cx = grabber_center_x();
    const bool lit = is_hovered() || _dragging;
    // The area ends at the grabber's centre, and the grabber is drawn afterwards to cover that
    // end.
    get_theme_stylebox(lit ? "grabber_area_highlight" : "grabber_area")->draw(canvas, {0.0f, ty, cx, track_h});
    const float gw = _grabber_width();
    const float gh = std::min(size().y, static_cast<float>(get_theme_constant("grabber_height")));
    const char* grabber = !_editable ? "grabber_disabled" : (lit ? "grabber_highlight" : "grabber");
    get_theme_stylebox(grabber)->draw(canvas, {cx - gw * 0.5f, std::floor((size().y - gh) * 0.5f), gw, gh});
    if (has_focus()) get_theme_stylebox("focus")->draw(canvas, {{}, size()});
}

}  // namespace qel
