// The look of the touch controls: round buttons in painted frames, their
// glyphs and labels, the power slider and the leash to a lifted point. The
// slider and the leash animate on wall time; nothing here changes a state.
#include <algorithm>
#include <cmath>

#include "match/Game.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/text/FontLibrary.h"
#include "platform/ui/StyleBoxTexture.h"
#include "presentation/GameCamera.h"
#include "presentation/TouchControls.h"
#include "ui/UiFrames.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"

namespace qel {

namespace {

constexpr Color GOLD{0.98f, 0.78f, 0.24f};
constexpr float PI = 3.14159265f;

// The angles suit a picture that points down when unturned. With y growing downward a positive
// turn is clockwise, so PI / 2 takes down to left, and "long" at -3 * PI / 4 ends up pointing up
// and to the right. Other glyphs get no turn.
float arrow_turn(const std::string& glyph) {
    if (glyph == "up") return PI;
    if (glyph == "left") return PI / 2;
    if (glyph == "right") return -PI / 2;
    if (glyph == "long") return -3 * PI / 4;
    return 0;
}

void ring(CanvasCommandList& c, Vector2 at, float r, int segments, Color col, float width) {
    c.draw_arc(at, r, 0, 2 * PI, segments + 1, col, width, true);
}

}  // namespace

void TouchControls::_label(CanvasCommandList& c, const std::string& text, Vector2 centre, float r, bool gold, bool lit,
                           float alpha) const {
    // The text is half as tall as the radius, and never under one pixel. A radius of 40 gives size
    // 20, with the text origin about 7 pixels below the centre.
    const int size = std::max(1, static_cast<int>(std::round(0.5f * r)));
    const FontHandle f = UiKit::display_font();
    const float w = FontLibrary::shared().line_width(f, size, text);
    const Vector2 at{std::round(centre.x - w / 2), std::round(centre.y + 0.36f * static_cast<float>(size))};
    TextStyle st;
    st.size = size;
    Color col =
        gold ? (lit ? Color(0.1f, 0.03f, 0.0f) : Color(0.18f, 0.06f, 0.02f)) : (lit ? UiKit::GOLD : UiKit::TEXT);
    // The shadow is drawn first, so the label covers it, and it scales with alpha, so both fade
    // together on a dimmed button.
    st.color = Color(0, 0, 0, 0.6f * alpha);
    c.draw_text(f, {at.x, at.y + 2}, text, st);
    col.a = alpha;
    st.color = col;
    c.draw_text(f, at, text, st);
}

void TouchControls::_draw_button(CanvasCommandList& c, const Button& b) const {
    // The frame is a little narrower than the area that takes touches. For a radius of 40 it is 76
    // wide, so its edge is 38 from the centre, while _hit_button accepts a touch up to 50 away.
    const float d = std::round(1.9f * b.radius);
    const Rect2 box{std::round(b.centre.x - d / 2), std::round(b.centre.y - d / 2), d, d};
    const auto fingers = _button_fingers.find(b.id);
    // The count must be tested as well as the entry, because first_pass leaves an entry with a
    // count of zero behind after the last finger lifts.
    const bool held = fingers != _button_fingers.end() && fingers->second > 0;
    const bool cast = b.id == "cast";
    // With no slider up, the CONFIRM and TOWER modes leave the button undimmed, since needs_aim()
    // is false there and cast_step fires without an aim.
    const bool dimmed = cast && !_aimed && (slider_shown() || needs_aim());
    const bool lit = !dimmed && (held || (b.id == "retarget" && _retarget) || (b.id == "far" && _far));
    const int radius = static_cast<int>(std::round(0.2f * d));
    if (const UiFrames::Box frame = UiFrames::button(cast, lit ? "pressed" : "normal", radius)) frame->draw(c, box);
    if (dimmed) c.draw_rect(box, Color(0.02f, 0.01f, 0.05f, 0.55f));
    if (cast) {
        _label(c, "CAST", b.centre, b.radius, true, lit, dimmed ? 0.45f : 1.0f);
        return;
    }
    if (b.id == "far") {
        _label(c, "ALT", b.centre, b.radius, false, lit, 1.0f);
        return;
    }
    const float k = b.radius / 2;
    const float alpha = lit ? 1.0f : 0.9f;
    // White stands in when there is no game or the current index yields no player.
    Color seat = Color::white();
    if (game)
        if (const Player* p = game->player(game->current_player_index())) seat = p->player_color;
    seat.a = alpha;
    // Only whole scales are used, so that nearest filtering gives every picture pixel the same
    // size. A radius of 81 gives 2.53, rounded to 3, and a 32 pixel picture is drawn 96 wide.
    const float scale = std::max(1.0f, std::round(2 * k / 32));
    if (b.glyph == "target") {
        const float edge = std::max(2.0f, std::round(0.12f * k)), stroke = std::max(2.0f, 0.22f * k);
        // The whole black shape is finished before the white one starts. With outline and fill
        // drawn part by part, the outline of the cross lines would cut through the white ring.
        for (int pass = 0; pass < 2; ++pass) {
            const Color col = pass == 0 ? Color(0, 0, 0, alpha) : Color(1, 1, 1, alpha);
            const float w = pass == 0 ? stroke + 2 * edge : stroke;
            ring(c, b.centre, 0.6f * k, 32, col, w);
            for (const Vector2 dir : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}})
                c.draw_line({b.centre.x + dir.x * 0.35f * k, b.centre.y + dir.y * 0.35f * k},
                            {b.centre.x + dir.x * 1.05f * k, b.centre.y + dir.y * 1.05f * k}, col, w, true);
        }
        return;
    }
    TextureHandle pic;
    Rect2 region{0, 0, 32, 32};
    const bool arrow = b.glyph == "left" || b.glyph == "right" || b.glyph == "up" || b.glyph == "long";
    if (arrow) {
        pic = UiPictures::texture("Spells/Spell Sprite Sheet/32.png");
        region = Rect2{96, 0, 32, 32};
    } else if (b.glyph == "cross" || b.glyph == "cycle" || b.glyph == "menu") {
        pic = UiPictures::texture(b.glyph == "cycle" ? "UI/Touch/loop.png" : "UI/Touch/" + b.glyph + ".png");
        // The size is asked only of a valid texture; otherwise the region keeps its default and
        // the plain shapes further down are drawn.
        if (TextureRegistry::shared().is_valid(pic))
            region = Rect2{0, 0, static_cast<float>(TextureRegistry::shared().width(pic)),
                           static_cast<float>(TextureRegistry::shared().height(pic))};
    }
    if (TextureRegistry::shared().is_valid(pic)) {
        TextureDrawOptions o;
        o.modulate = seat;
        o.filter = TextureFilter::NEAREST;
        o.rotation = arrow ? arrow_turn(b.glyph) : 0.0f;
        const Vector2 s{region.size.x * scale, region.size.y * scale};
        c.draw_texture_rect_region(pic, Rect2{b.centre.x - s.x / 2, b.centre.y - s.y / 2, s.x, s.y}, region, o);
        return;
    }
    // Without the pictures, plain shapes in the seat colour.
    if (arrow) {
        // An unturned arrow points down, which is the angle PI / 2 here, hence the added quarter
        // turn. The first corner is the tip; the other two lie 2.3 radians to either side at the
        // same distance.
        const float a = arrow_turn(b.glyph) + PI / 2;
        std::vector<Vector2> tri;
        for (const float t : {0.0f, 2.3f, -2.3f})
            tri.push_back({b.centre.x + k * std::cos(a + t), b.centre.y + k * std::sin(a + t)});
        c.draw_colored_polygon(tri, seat);
    } else if (b.glyph == "cross") {
        c.draw_line({b.centre.x - k * 0.7f, b.centre.y - k * 0.7f}, {b.centre.x + k * 0.7f, b.centre.y + k * 0.7f},
                    seat, 3, true);
        c.draw_line({b.centre.x + k * 0.7f, b.centre.y - k * 0.7f}, {b.centre.x - k * 0.7f, b.centre.y + k * 0.7f},
                    seat, 3, true);
    } else if (b.glyph == "cycle") {
        c.draw_arc(b.centre, 0.7f * k, 0.3f, 1.7f * PI, 24, seat, 3, true);
    } else if (b.glyph == "menu") {
        for (int i = -1; i <= 1; ++i)
            c.draw_rect(
                Rect2{b.centre.x - 0.7f * k, b.centre.y + static_cast<float>(i) * 0.45f * k - 1.5f, 1.4f * k, 3}, seat);
    }
}

void TouchControls::_draw_slider(CanvasCommandList& c) const {
    const Rect2 t = _slider;
    // One sixteenth of the track's width serves as the unit for borders, sparks and the label's
    // distance, so they grow with the track.
    const float k = std::max(2.0f, std::round(t.size.x / 16));
    const auto grow = [&](float g) {
        return Rect2{t.position.x - g, t.position.y - g, t.size.x + 2 * g, t.size.y + 2 * g};
    };
    c.draw_rect(grow(2 * k), Color(0, 0, 0, 0.85f));
    c.draw_rect(grow(k), GOLD);
    c.draw_rect(t, Color(0.04f, 0.03f, 0.12f, 0.85f));
    const double frac = std::clamp(power_frac, 0.0, 1.0);
    const float h = std::round(t.size.y * static_cast<float>(frac));
    // This is also where the rounded percentage starts to read 100, so the throb and the number
    // agree.
    const bool full = power_frac >= 0.995;
    const float time = static_cast<float>(_clock);
    const float throb = full ? 0.5f + 0.5f * std::sin(9 * time) : 0.0f;
    const float bottom = t.position.y + t.size.y, top = bottom - h;
    if (h > 0) {
        const float band = t.size.y / 24;
        // The fill is built from the bottom up and the band at the level is cut to fit. On a track
        // 240 high at half power each band is 10 high: bands 0 to 11 are drawn, and band 12 starts
        // at the level and ends the loop.
        for (int i = 0; i < 24; ++i) {
            const float y0 = bottom - static_cast<float>(i + 1) * band;
            const float y1 = std::max(y0, top);
            const float yb = bottom - static_cast<float>(i) * band;
            if (yb <= top) break;
            const float f = static_cast<float>(i) / 23.0f;
            // The phase rises with height and falls with time, so the bright wave travels up the
            // fill.
            const float heat = 0.5f + 0.5f * std::sin(9 * f - 5 * time);
            const float lift = 0.1f * heat + 0.12f * throb;
            c.draw_rect(
                Rect2{t.position.x, y1, t.size.x, yb - y1},
                Color(1, std::min(1.0f, 0.25f + 0.6f * f + lift), std::min(1.0f, 0.02f + 0.2f * f + 0.8f * lift)));
        }
        c.draw_rect(Rect2{t.position.x, top, t.size.x, k},
                    Color(1, 0.95f, 0.7f, 0.65f + 0.35f * std::sin(23 * time) * std::sin(7 * time)));
        // The sparks keep no state. Each one's age, column and sway follow from its index and the
        // clock, and fmod starts it again at the level once its life reaches 1.
        for (int i = 0; i < 7; ++i) {
            const float life =
                std::fmod(time * (0.7f + 0.13f * static_cast<float>(i)) + 0.37f * static_cast<float>(i), 1.0f);
            const float x = t.position.x + t.size.x * (0.15f + 0.7f * std::fmod(0.618f * static_cast<float>(i), 1.0f)) +
                            k * std::sin(3 * time + static_cast<float>(i));
            const float y = top - life * t.size.x * 2.2f;
            // Sparks stop 4 * k above the track, short of the percentage, which sits at 14 * k.
            if (y < t.position.y - 4 * k) continue;
            c.draw_circle({x, y}, k * (0.9f - 0.5f * life), Color(1, 0.6f + 0.3f * (1 - life), 0.1f, 1 - life));
        }
    }
    if (full) c.draw_rect(grow(k / 2), Color(1, 0.85f, 0.3f, 0.35f * throb), false, k);
    const float kr = 0.75f * t.size.x;
    const float d = std::round(1.9f * kr);
    // The knob is centred on the fill level, so at zero power it straddles the bottom edge of the
    // track.
    if (const UiFrames::Box knob =
            UiFrames::button(true, _slider_finger >= 0 ? "pressed" : "normal", static_cast<int>(std::round(0.2f * d))))
        knob->draw(c, Rect2{std::round(t.position.x + t.size.x / 2 - d / 2), std::round(top - d / 2), d, d});
    _label(c, std::to_string(static_cast<int>(std::lround(power_frac * 100))) + "%",
           {t.position.x + t.size.x / 2, t.position.y - 14 * k}, 1.2f * t.size.x, false, false, 1.0f);
}

// The far end is the lifted pointer, or in TARGET mode the homing point. That point is held in
// world coordinates and converted on each draw, so the mark stays on its place in the world while
// the camera moves.
void TouchControls::_draw_leash(CanvasCommandList& c) const {
    const Vector2 f = _primary_pos;
    Vector2 p = pointer;
    if (_mode == Mode::TARGET) {
        if (!_homing) return;
        const GameCamera* cam = camera;
        p = cam ? cam->world_to_screen(*_homing) : *_homing;
    }
    const float k = std::max(2.0f, std::round(_size.y / 360));
    // Dots are 5 * k apart, and the loop leaves out both ends, where the rings go. At a height of
    // 1080, k is 3, and a lift of 119 pixels gives n = 7 and six dots. Under 10 * k there are
    // none.
    const int n = static_cast<int>(std::hypot(p.x - f.x, p.y - f.y) / (5 * k));
    for (int i = 1; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const Vector2 at{f.x + (p.x - f.x) * t, f.y + (p.y - f.y) * t};
        c.draw_circle(at, 1.4f * k, Color(0, 0, 0, 0.7f));
        c.draw_circle(at, 0.8f * k, GOLD);
    }
    ring(c, f, 9 * k, 32, Color(0, 0, 0, 0.5f), 2.5f * k);
    ring(c, f, 9 * k, 32, Color(1, 1, 1, 0.55f), k);
    // The ring swells and shrinks by 12 percent, about once every 0.75 seconds.
    const float r = 12 * k * (1 + 0.12f * std::sin(static_cast<float>(_clock * 1000.0 / 120.0)));
    ring(c, p, r, 40, Color(0, 0, 0, 0.8f), 3 * k);
    ring(c, p, r, 40, GOLD, 1.5f * k);
}

// The buttons come last, so they stay readable where the slider or the leash runs under them.
void TouchControls::on_draw(CanvasCommandList& c) {
    if (slider_shown()) _draw_slider(c);
    if (_primary >= 0 && (_lifted || _mode == Mode::TARGET)) _draw_leash(c);
    for (const Button& b : _buttons)
        if (shown(b.id)) _draw_button(c, b);
}

}  // namespace qel
