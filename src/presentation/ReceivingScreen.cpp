/*
 * Draws a progress label over a black cover. Text, size and corner are worked out in set_percent
 * and only read when drawing, so a changed screen size takes effect at the next set_percent call.
 */
#include "presentation/ReceivingScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gfx/text/FontLibrary.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiViewport.h"
#include "presentation/ClassicHud.h"

namespace qel {

ReceivingScreen::ReceivingScreen() : Control("ReceivingScreen") {
    set_mouse_filter(MouseFilter::STOP);
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_z_index(LAYER);
    // Fills the text and layout at once, so a draw before any progress arrives shows 0%.
    set_percent(0);
}

int ReceivingScreen::percent_of(int64_t tick, int64_t ticks) {
    // At least 1, so an empty history cannot divide by zero. The division drops the fraction: tick
    // 199 of 200 gives 99, and 100 appears only at the last tick.
    const int64_t n = std::max<int64_t>(1, ticks);
    const int64_t t = std::clamp<int64_t>(tick, 0, n);
    // The product can pass 64 bits for a huge history: take it in 128.
    return static_cast<int>(static_cast<__int128>(t) * 100 / n);
}

Vector2 ReceivingScreen::centred(Vector2 screen_size, Vector2 label) {
    // A 300 x 40 label on a 1280 x 720 screen lands at (340, 320). One wider than the screen gets
    // a negative corner and overhangs both sides alike.
    return {std::round((screen_size.x - label.x * ZOOM) / 2.0f), std::round((screen_size.y - label.y * ZOOM) / 2.0f)};
}

Vector2 ReceivingScreen::_screen() const {
    if (UiViewport* vp = viewport()) return vp->logical_size();
    return screen;
}

void ReceivingScreen::set_percent(int64_t pct) {
    _percent = static_cast<int>(std::clamp<int64_t>(pct, 0, 100));
    char buf[48];
    std::snprintf(buf, sizeof buf, FORMAT, _percent);
    _text = buf;
    FontLibrary& fonts = FontLibrary::shared();
    const FontHandle f = ClassicHud::big_font();
    // Measured without the zoom, because centred and the draw transform each apply it themselves.
    _label = {fonts.line_width(f, ClassicHud::BIG_SIZE, _text), fonts.line_height(f, ClassicHud::BIG_SIZE)};
    const Vector2 s = _screen();
    set_position({0, 0});
    set_size(s);
    _corner = centred(s, _label);
    queue_redraw();
}

bool ReceivingScreen::_gui_input(const UiEvent& event) {
    using K = UiEvent::Kind;
    return event.kind == K::POINTER_BUTTON || event.kind == K::POINTER_MOTION || event.kind == K::WHEEL;
}

void ReceivingScreen::_draw(CanvasCommandList& canvas) {
    canvas.draw_rect(Rect2{0, 0, size().x, size().y}, Color::black());
    const float ascent = FontLibrary::shared().ascent(ClassicHud::big_font(), ClassicHud::BIG_SIZE);
    // Set after the cover is drawn, which is in unzoomed units. From here the label's corner is
    // the origin, and the ascent puts the baseline low enough for the line's top to meet it.
    canvas.set_transform(Transform2D{{ZOOM, 0}, {0, ZOOM}, _corner});
    TextStyle st;
    st.size = ClassicHud::BIG_SIZE;
    st.color = Color::white();
    canvas.draw_text(ClassicHud::big_font(), {0, ascent}, _text, st);
    canvas.set_transform(Transform2D{});
}

}  // namespace qel
