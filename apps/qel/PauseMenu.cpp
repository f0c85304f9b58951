/*
 * Builds the pause menu once, hidden, then adapts and shows it on each open. The constructor makes
 * the veil, the card, the slider and four buttons as child nodes, and the pointers kept to them
 * are not owning. open() takes the per-opening choices, loads the current volume without writing
 * it back, sizes the card for the window and shows the layer. Presses travel out through the
 * std::function members, and an unset one is skipped.
 */
#include "PauseMenu.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/ui/ColorRect.h"
#include "platform/ui/Control.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/HSlider.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/VBoxContainer.h"
#include "ui/ClassicButton.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

constexpr Color VEIL{0.03f, 0.0f, 0.06f, 0.62f};
constexpr float BUTTON_W = 240.0f;

// The raw pointer is taken before the move, because the unique_ptr is empty afterwards; the parent
// owns the child from then on.
template <class T>
T* adopt(Node* parent, std::unique_ptr<T> child) {
    T* raw = child.get();
    parent->add_child(std::move(child));
    return raw;
}

}  // namespace

PauseMenu::PauseMenu() : CanvasLayer(LAYER, "PauseMenu") {
    set_process_mode(ProcessMode::ALWAYS);
    _build();
    set_visible(false);
}

float PauseMenu::touch_scale(float window_height) { return std::clamp(window_height / 480.0f, 1.0f, 3.0f); }

// Rounds rather than truncates: 0.29 * 100 is slightly under 29 in a double, and a plain cast
// would show 28%.
std::string PauseMenu::percent(double volume) {
    return std::to_string(static_cast<int>(std::lround(volume * 100.0))) + "%";
}

void PauseMenu::_build() {
    _veil = make_child<ColorRect>(VEIL, "Veil");
    _veil->set_mouse_filter(MouseFilter::STOP);

    _panel = make_child<PanelContainer>("Panel");
    auto box = std::const_pointer_cast<StyleBox>(UiKit::card_style());
    box->set_content_margins(28, 18, 28, 22);
    _panel->add_theme_stylebox_override("panel", box);
    _panel->set_anchors_preset(LayoutPreset::CENTER);
    _panel->set_grow_horizontal(GrowDirection::BOTH);
    _panel->set_grow_vertical(GrowDirection::BOTH);
    _panel->set_custom_minimum_size({MIN_WIDTH, 0.0f});
    _panel->set_anchors_and_offsets_preset(LayoutPreset::CENTER);

    auto* column = _panel->make_child<VBoxContainer>();
    // _menu_button adds to _column, so this must be set before the first button is made.
    _column = column;
    column->add_theme_constant_override("separation", 12);
    Label* title = adopt(column, UiKit::label("Paused", 30, UiKit::GOLD, true));
    title->set_horizontal_alignment(HAlign::CENTER);

    auto* row = column->make_child<HBoxContainer>();
    Label* name = adopt(row, UiKit::label("Volume", 16, UiKit::TEXT));
    name->set_h_size_flags(SizeFlags::EXPAND_FILL);
    _percent = adopt(row, UiKit::label(percent(0.0), 16, UiKit::MUTED));

    _slider = column->make_child<HSlider>();
    _slider->set_min(0.0);
    _slider->set_max(1.0);
    _slider->set_step(0.01);
    _slider->set_focus_mode(FocusMode::NONE);
    _slider->set_custom_minimum_size({240.0f, 24.0f});
    // The label follows every change, but set_volume is held back while open() loads the slider,
    // so opening the menu never saves a volume.
    _slider->value_changed.connect([this](double v) {
        _percent->set_text(percent(v));
        if (!_opening && set_volume) set_volume(v);
    });

    auto* gap = column->make_child<Control>();
    gap->set_custom_minimum_size({0.0f, 4.0f});

    _resume = _menu_button("Resume", [this] {
        close();
        if (on_resume) on_resume();
    });
    _skip = _menu_button("Skip Turn", [this] {
        close();
        if (on_skip) on_skip();
    });
    _skip->set_visible(false);
    _resign = _menu_button("Resign", [this] {
        close();
        if (on_resign) on_resign();
    });
    // Unlike the other three buttons, this one leaves the menu open; hiding or removing it is up
    // to on_leave.
    _leave = _menu_button("Leave Match", [this] {
        if (on_leave) on_leave();
    });
}

Button* PauseMenu::_menu_button(const std::string& label, const std::function<void()>& press) {
    auto* b = adopt(_column, std::make_unique<ClassicButton>(label, static_cast<int>(BUTTON_W)));
    b->set_focus_mode(FocusMode::NONE);
    b->pressed.connect(press);
    return b;
}

void PauseMenu::open(const Opening& how) {
    _resign->set_visible(how.resign);
    _skip->set_visible(how.touch && how.skip);
    // Touch screens: whole zoom 1; else one more for every 1000 px of height.
    const float z = how.touch ? 1.0f : std::max(1.0f, std::floor(how.window.y / 1000.0f));
    for (Button* b : {_resume, _skip, _resign, _leave}) {
        // The cast holds because _menu_button, which makes all four, creates nothing but
        // ClassicButton.
        auto* c = static_cast<ClassicButton*>(b);
        c->set_zoom(z);
        c->set_custom_minimum_size({BUTTON_W * z, static_cast<float>(ClassicButton::H + 2) * z});
    }
    _opening = true;
    // With no volume callback the slider starts at 0. The label is then written from the slider's
    // own value, so it does not depend on a change signal having fired.
    _slider->set_value(volume ? volume() : 0.0);
    _percent->set_text(percent(_slider->value()));
    _opening = false;
    _fit(how.window, how.touch ? touch_scale(how.window.y) : 1.0f);
    set_visible(true);
}

void PauseMenu::close() { set_visible(false); }

// Example: a 1280x720 touch window gives k = 1.5 and an offset of (-320, -180). The veil then sits
// at (213.3, 120) with size 853.3x480, which the layer maps back to (0, 0) and 1280x720.
void PauseMenu::_fit(Vector2 window, float k) {
    // The layer zooms by k about the window's centre; the veil still covers
    // the whole window.
    const Vector2 offset{window.x / 2.0f * (1.0f - k), window.y / 2.0f * (1.0f - k)};
    set_scale({k, k});
    set_offset(offset);
    _veil->set_position({-offset.x / k, -offset.y / k});
    _veil->set_size({window.x / k, window.y / k});
}

}  // namespace qel
