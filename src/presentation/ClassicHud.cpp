/*
 * Runs the HUD's frame loop and draws its timer, strike indicator and painted frame. Setup binds a
 * match, reads the settings, creates the child layers once and fits the scale. Each update then
 * refits the scale, runs fixed interface ticks from accumulated frame time, lays out cards and
 * portraits, and requests redraws. The drawing methods read the resulting state later, most of
 * them in HUD units under a scaling transform that they must reset when done.
 */
#include "presentation/ClassicHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/LocalInput.h"
#include "match/Game.h"
#include "platform/gfx/Camera2D.h"
#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/text/FontLibrary.h"
#include "platform/input/InputMap.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/Files.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "ui/UiPictures.h"

namespace qel {

namespace {

Color rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f); }

}  // namespace

const std::array<Color, 4> ClassicHud::TIMER_RINGS = {rgb(0, 0, 0), rgb(179, 146, 40), rgb(130, 106, 66), rgb(0, 0, 0)};
const std::array<Color, 4> ClassicHud::TIP_RINGS = {rgb(73, 59, 37), rgb(130, 107, 66), rgb(179, 146, 40),
                                                    rgb(0, 0, 0)};
const Color ClassicHud::ARCANE_COLOUR = rgb(204, 170, 238);
const Color ClassicHud::SPLAT_DAMAGE = rgb(255, 72, 64);
const Color ClassicHud::SPLAT_HEAL = rgb(96, 236, 112);
const Color ClassicHud::SPLAT_SHIELD = rgb(150, 200, 255);

ClassicHud::ClassicHud() : CanvasItem("ClassicHUD") { set_process(true); }

// The font is registered on the first call and the handle is then shared by all HUD instances.
FontHandle ClassicHud::small_font() {
    static FontHandle f = FontRegistry::shared().add({FontKind::BITMAP, UserPaths::resolve(FONT_SMALL).string()});
    return f;
}

FontHandle ClassicHud::big_font() {
    static FontHandle f = FontRegistry::shared().add({FontKind::BITMAP, UserPaths::resolve(FONT_BIG).string()});
    return f;
}

// Zero means no override to the scale fitting. So -2 and NaN give 0, 1.5 stays, and 7 becomes 4.
double ClassicHud::read_scale_setting(double raw) {
    // The minimap sizes a picture from the scale: keep it finite and small.
    if (!std::isfinite(raw) || raw < 0) return 0.0;
    return std::min(raw, SCALE_MAX);
}

void ClassicHud::load_descriptions() {
    // Starting from an empty object means every early return leaves a valid value to look things
    // up in. A missing file is normal and is not logged.
    _descriptions = nlohmann::json::object();
    const auto path = UserPaths::resolve(DESCRIPTIONS);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > DESCRIPTIONS_MAX_BYTES) {
        Log::warn("HUD ", DESCRIPTIONS, " is too large or unreadable; spells show their own texts");
        return;
    }
    // The limit is passed again because the file may change between the size check and the read.
    const std::optional<std::string> text = Files::read(path, DESCRIPTIONS_MAX_BYTES);
    if (!text) {
        Log::warn("HUD ", DESCRIPTIONS, " cannot be read; spells show their own texts");
        return;
    }
    // With exceptions off, malformed text yields a discarded value, which is not an object, so the
    // next test catches both bad syntax and a wrong top-level type.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        Log::warn("HUD ", DESCRIPTIONS, " is not a JSON object; spells show their own texts");
        return;
    }
    _descriptions = std::move(j);
}

void ClassicHud::setup(Game& match, double hud_scale) {
    game = &match;
    ui_scale = hud_scale;
    // The HUD scale given here becomes a floor, never below 1, which the user's override can raise
    // but not undercut.
    min_scale = std::max(1.0, hud_scale);
    ConfigFile cfg;
    const auto settings = UserPaths::user_path("settings.cfg");
    if (!settings.empty() && cfg.load(settings)) {
        const double raw = cfg.get_real("ui", "hud_scale", 0.0);
        scale_override = read_scale_setting(raw);
        // NaN differs from everything, so an unreadable number is reported as well as a capped
        // one.
        if (scale_override != raw) Log::warn("HUD ", "[ui] hud_scale ", raw, " read as ", scale_override);
        bar_locked = cfg.get_bool("ui", "spellbar_locked", false);
        splats_on = cfg.get_bool("ui", "damage_numbers", true);
    }
    load_descriptions();
    // A second setup keeps the existing layers. Their callbacks capture this, which holds because
    // the HUD owns them as children.
    if (!_fx) {
        // Behind the HUD's own drawing: the blurred backdrop of the timer.
        _blur = add(std::make_unique<Layer>("TimerBlur", [this](CanvasCommandList& c) {
            if (!timer_shown()) return;
            // This layer sets no transform, so it scales by hand. A 1280 pixel window at scale 2
            // is 640 units wide, giving cx = 320 and a box from pixel 544, 192 wide.
            const float s = static_cast<float>(ui_scale);
            const float cx = std::floor(_size().x / 2.0f);
            c.draw_rect(Rect2{(cx - 48) * s, 0, 96 * s, 44 * s}, Color(0.05f, 0.04f, 0.08f, 0.55f));
        }));
        _blur->set_z_index(-1);
        // Without a valid shader the layer keeps no material and shows a plain translucent box.
        if (const ShaderHandle blur = UiPictures::shader(BLUR_SHADER); ShaderRegistry::shared().is_valid(blur)) {
            ShaderMaterial m;
            m.shader = blur;
            _blur->set_material(m);
        }
        _portrait_layer =
            add(std::make_unique<Layer>("Portraits", [this](CanvasCommandList& c) { _draw_portraits(c); }));
        _fx = add(std::make_unique<Layer>("Fx", [this](CanvasCommandList& c) { _draw_stars(c); }));
        _fx->set_blend_mode(BlendMode::ADD);
        _top = add(std::make_unique<Layer>("Top", [this](CanvasCommandList& c) { _draw_top(c); }));
        _bar = add(std::make_unique<Layer>("Bar", [this](CanvasCommandList& c) { _draw_bar(c); }));
        _bar_txt = add(std::make_unique<Layer>("BarText", [this](CanvasCommandList& c) { _draw_bar_text(c); }));
        _frame = add(std::make_unique<Layer>("Frame", [this](CanvasCommandList& c) { _draw_frame(c); }));
    }
    _fit_scale();
}

// The window in HUD units: 1280 x 720 pixels at scale 2 is 640 x 360.
Vector2 ClassicHud::_size() const {
    const float s = static_cast<float>(ui_scale);
    return {pixel_size.x / s, pixel_size.y / s};
}

bool ClassicHud::_may_act() const {
    if (!game) return false;
    const TurnPhase p = game->turn_phase();
    return p == TurnPhase::MOVE || p == TurnPhase::AIM;
}

// Red stands in when there is no match or no current player.
Color ClassicHud::_turn_color() const {
    const Player* p = game ? game->player(game->current_player_index()) : nullptr;
    return p ? p->player_color : Color(1, 0, 0);
}

void ClassicHud::_fit_scale() {
    double wanted = scale_override > 0 ? scale_override : 1.0;
    wanted = std::max(wanted, min_scale);
    double zoom = 1.0;
    // The bar has its own zoom only while the HUD scale is 1, since bar units multiply both. It
    // follows the window height in quarter steps from 1 to 2: 1080 gives 1.5, 1000 also rounds to
    // 1.5, and 2160 is capped at 2.
    if (wanted <= 1.0) zoom = std::clamp(std::round(pixel_size.y / 720.0 * 4.0) / 4.0, 1.0, 2.0);
    // This runs every frame, so unchanged values return early and the minimap is not placed again
    // each time. The flag lets the first call through even when the values already match.
    if (_scale_applied && std::abs(wanted - ui_scale) < 1e-6 && std::abs(zoom - _bar_zoom) < 1e-6) return;
    ui_scale = wanted;
    _bar_zoom = zoom;
    _scale_applied = true;
    if (seams.place_minimap) seams.place_minimap(ui_scale);
}

void ClassicHud::on_process(double delta) { update(delta); }

// Call once per frame. The scale is fitted first because the layout depends on it, and ticks run
// before the cards are laid out so the cards use the newly stepped values.
void ClassicHud::update(double delta) {
    // Done before the match check, so a swallowed click is released even when no match is bound.
    if (local && device) local->world_click.clear_if_released(*device);
    if (!game) return;
    _fit_scale();
    _track_splats(delta);
    // A NaN would stay in the accumulator and stop the ticks for good, so non-finite deltas count
    // as 0. The cap keeps a long stall from causing a burst of more than 13 ticks.
    _acc += std::clamp(std::isfinite(delta) ? delta : 0.0, 0.0, MAX_FRAME);
    // The remainder carries over: a 0.05 second frame runs two ticks and leaves 0.01.
    while (_acc >= TICK) {
        _acc -= TICK;
        _ui_tick();
    }
    _layout_cards();
    _update_portraits();
    queue_redraw();
    const float target = _ghost() ? GHOST_ALPHA : 1.0f;
    // Moves 0.08 per call and stops exactly at the target, so fading from 1 to 0.4 takes eight
    // calls.
    _bar_alpha = _bar_alpha < target ? std::min(target, _bar_alpha + 0.08f) : std::max(target, _bar_alpha - 0.08f);
    for (Layer* l : {_blur, _portrait_layer, _fx, _top, _bar, _bar_txt, _frame})
        if (l) l->queue_redraw();
    if (_bar) _bar->set_modulate(Color(1, 1, 1, _bar_alpha));
    if (_bar_txt) _bar_txt->set_modulate(Color(1, 1, 1, _bar_alpha));
    _hover_step(delta);
}

void ClassicHud::_ui_tick() {
    ++_ticks;
    _stripe += 1;
    // After its initial 0 the stripe cycles through 1 to 50, once a second at 50 ticks; the phase
    // cycles through 0 to 255.
    if (_stripe > 50) _stripe -= 50;
    _phase = (_phase + 1) % 256;
    _bar_slide();
    _bubble_step();
    _card_steps();
}

// Rounds up, so 0 appears only when time has run out: 0.3 gives "1", 59.2 gives "1:00", 65 gives
// "1:05".
std::string ClassicHud::timer_text(double seconds_left) {
    const int s = static_cast<int>(std::ceil(std::max(0.0, seconds_left)));
    char buf[32];
    if (s >= 60) std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    else std::snprintf(buf, sizeof buf, "%d", s);
    return buf;
}

// Both the blurred backdrop and the timer itself ask this, so they appear and vanish together. A
// limit of 0 means no timer.
bool ClassicHud::timer_shown() const {
    // A match that is over has no turn to time, though its clock may still run.
    return game && !game->state().game_over && game->turn_time_limit() > 0 && game->turn_clock().running() &&
           _may_act();
}

// --- text and shapes -----------------------------------------------------------------------------

float ClassicHud::_w(const std::string& text, bool big) {
    if (text.empty()) return 0.0f;
    return FontLibrary::shared().line_width(big ? big_font() : small_font(), big ? BIG_SIZE : SMALL_SIZE, text);
}

Color ClassicHud::_dark(Color c) {
    const auto ch = [](float v) {
        // Clears the top bit instead of halving: 100 stays 100, 200 becomes 72 and 255 becomes
        // 127. Clamping first keeps the value within the byte this mask expects.
        const int b = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) & 127;
        return b / 255.0f;
    };
    return Color(ch(c.r), ch(c.g), ch(c.b));
}

void ClassicHud::_str(CanvasCommandList& c, bool big, const std::string& text, float x, float y, Color colour,
                      std::optional<Color> shadow, int align) const {
    if (text.empty()) return;
    // Align 0 starts at x, 1 centres on it and 2 ends at it. The centring shift is floored to
    // whole units so that it does not blur bitmap glyphs.
    if (align == 1) x -= std::floor(_w(text, big) / 2.0f);
    if (align == 2) x -= _w(text, big);
    TextStyle st;
    st.size = big ? BIG_SIZE : SMALL_SIZE;
    const FontHandle f = big ? big_font() : small_font();
    if (shadow) {
        st.color = *shadow;
        c.draw_text(f, {x + 1, y + 1}, text, st);
    }
    st.color = colour;
    c.draw_text(f, {x, y}, text, st);
}

void ClassicHud::_edged(CanvasCommandList& c, const std::string& text, float x, float y, Color colour, int align,
                        std::optional<Color> edge) const {
    if (text.empty()) return;
    // Alignment is resolved once here; the calls below use the default left alignment, or the text
    // would shift twice.
    if (align == 1) x -= std::floor(_w(text) / 2.0f);
    if (align == 2) x -= _w(text);
    const Color e = edge ? *edge : _dark(colour);
    // The two edge copies lie left of and above the text. Their shadows, one unit right and down,
    // land below and to the right of it, so four sides are covered before the text goes on top.
    _str(c, false, text, x - 1, y, e, Color::black());
    _str(c, false, text, x, y - 1, e, Color::black());
    _str(c, false, text, x, y, colour);
}

void ClassicHud::_outlined(CanvasCommandList& c, bool big, const std::string& text, float x, float y, Color colour,
                           int align) const {
    if (text.empty()) return;
    if (align == 1) x -= std::floor(_w(text, big) / 2.0f);
    if (align == 2) x -= _w(text, big);
    // Uses the same offsets with black for both copy and shadow, which gives a full outline from
    // two calls.
    _str(c, big, text, x - 1, y, Color::black(), Color::black());
    _str(c, big, text, x, y - 1, Color::black(), Color::black());
    _str(c, big, text, x, y, colour);
}

void ClassicHud::_round_rect(CanvasCommandList& c, float x, float y, float w, float h, float radius, Color colour) {
    if (w <= 0 || h <= 0) return;
    // The radius is limited to half the shorter side so opposite corners cannot overlap.
    const float r = std::min({radius, w / 2.0f, h / 2.0f});
    // Four straight runs and four quarter arcs on pixel centres.
    const float l = x + 0.5f, t = y + 0.5f, rr = x + w - 0.5f, b = y + h - 0.5f;
    c.draw_line({l + r, t}, {rr - r, t}, colour);
    c.draw_line({l + r, b}, {rr - r, b}, colour);
    c.draw_line({l, t + r}, {l, b - r}, colour);
    c.draw_line({rr, t + r}, {rr, b - r}, colour);
    // At half a unit or less the straight runs nearly meet, so no arcs are drawn. Angles grow
    // clockwise because y points down, so PI to 1.5 PI is the top left corner.
    if (r > 0.5f) {
        constexpr float PI = 3.14159265f;
        c.draw_arc({l + r, t + r}, r, PI, 1.5f * PI, 5, colour);
        c.draw_arc({rr - r, t + r}, r, 1.5f * PI, 2.0f * PI, 5, colour);
        c.draw_arc({rr - r, b - r}, r, 0.0f, 0.5f * PI, 5, colour);
        c.draw_arc({l + r, b - r}, r, 0.5f * PI, PI, 5, colour);
    }
}

void ClassicHud::_disc(CanvasCommandList& c, Vector2 centre, float r, Color colour) {
    // Centring on the pixel's middle gives an odd width of 2r + 1: radius 3 at x = 10 covers 7 to
    // 14.
    c.draw_circle({centre.x + 0.5f, centre.y + 0.5f}, r + 0.5f, colour);
}

TextureHandle ClassicHud::_pic(const std::string& name) const { return UiPictures::texture(std::string(DIR) + name); }

Vector2 ClassicHud::_pic_size(TextureHandle t) const {
    if (!TextureRegistry::shared().is_valid(t)) return {0, 0};
    return {static_cast<float>(TextureRegistry::shared().width(t)),
            static_cast<float>(TextureRegistry::shared().height(t))};
}

Vector2 ClassicHud::_world_to_screen(Vector2 world) const { return camera ? camera->world_to_screen(world) : world; }

// Never below 1, so labels over units do not shrink when the camera zooms out.
float ClassicHud::_world_scale() const { return camera ? std::max(1.0f, camera->zoom().y) : 1.0f; }

// --- drawing ----------------------------------------------------------------------------------------

void ClassicHud::on_draw(CanvasCommandList& c) {
    if (!game) return;
    _draw_own(c);
}

// Things over units are drawn first in screen pixels. The scaling transform is set only
// afterwards, for the parts laid out in HUD units, and those cover the unit labels where they
// overlap.
void ClassicHud::_draw_own(CanvasCommandList& c) {
    _draw_unit_labels(c);
    _draw_splats(c);
    _draw_selection(c);
    const float s = static_cast<float>(ui_scale);
    c.set_transform(Transform2D::scaling({s, s}));
    _draw_cards(c);
    _draw_status_lines(c);
    _draw_tooltip(c);
    _draw_timer(c);
    _draw_dozazerudi(c);
    c.set_transform(Transform2D());
}

void ClassicHud::_draw_timer(CanvasCommandList& c) const {
    if (!timer_shown()) return;
    const float cx = std::floor(_size().x / 2.0f);
    for (int k = 0; k < 4; ++k) {
        // Each ring is one unit wider on the left, right and bottom, from x = cx - 47.5 and width
        // 95 to x = cx - 50.5 and width 101. The top edge stays at -0.5, just off the screen, so
        // the box seems to hang from it.
        const float x = cx - 48 - k + 0.5f, y = -1 + 0.5f, w = 96.0f + 2 * k - 1, h = 45.0f + k - 1;
        c.draw_rect(Rect2{x, y, w, h}, TIMER_RINGS[static_cast<size_t>(k)], false);
    }
    const Color col = _turn_color();
    // The match's turn clock counts the time left down.
    const double left = std::max(0.0, game->turn_clock().left());
    _outlined(c, false, "Time left:", cx, 16, col, 1);
    _outlined(c, true, timer_text(left), cx, 40, col, 1);
}

void ClassicHud::_draw_dozazerudi(CanvasCommandList& c) const {
    if (!seams.strikes) return;
    const std::optional<Strikes> s = seams.strikes();
    // The tooltip has this corner first.
    if (!s || !_tooltip().first.empty()) return;
    const Vector2 at{_size().x - 50, 10};
    // A rounded box made of two crossing rectangles and four corner circles. The radius argument
    // is halved, so 8 gives corners of radius 4.
    const auto box = [&](float inset, float side, float radius, Color fill) {
        c.draw_rect(Rect2{at.x - inset + radius / 2, at.y - inset, side - radius, side}, fill);
        c.draw_rect(Rect2{at.x - inset, at.y - inset + radius / 2, side, side - radius}, fill);
        for (const Vector2 k : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}})
            c.draw_circle(
                {at.x - inset + radius / 2 + k.x * (side - radius), at.y - inset + radius / 2 + k.y * (side - radius)},
                radius / 2, fill);
    };
    // The outer box spans -4 to 44 around the anchor and the inner one -2 to 42, leaving a 2 unit
    // border around a 40 unit icon.
    box(4, 48, 8, s->started ? rgb(127, 0, 0) : rgb(127, 127, 127));
    box(2, 44, 6, s->started ? rgb(255, 0, 0) : Color::white());
    if (!s->icon.empty()) {
        const TextureHandle t = UiPictures::texture(s->icon);
        if (TextureRegistry::shared().is_valid(t)) {
            TextureDrawOptions o;
            // Before the strikes start the icon fades in with progress, so 0.5 is half opaque;
            // clamping keeps the alpha valid for values outside 0 to 1.
            o.modulate = Color(1, 1, 1, s->started ? 1.0f : static_cast<float>(std::clamp(s->progress, 0.0, 1.0)));
            c.draw_texture_rect(t, Rect2{at.x, at.y, 40, 40}, o);
        }
    }
    if (!s->started) _outlined(c, true, std::to_string(s->rounds_left), at.x + 20, at.y + 29, Color::white(), 1);
}

void ClassicHud::_draw_frame(CanvasCommandList& c) const {
    if (!game) return;
    const float s = static_cast<float>(ui_scale);
    // This layer draws separately from the HUD's own pass, so it sets and resets its own
    // transform.
    c.set_transform(Transform2D::scaling({s, s}));
    const Vector2 size = _size();
    if (seams.minimap_rect)
        if (const auto r = seams.minimap_rect()) {
            // The minimap reports window pixels, converted here to whole HUD units: position 101
            // and size 151 at scale 2 become 50 and 76. The four rings then step outwards from one
            // to four units.
            const float x = std::floor(r->position.x / s), y = std::floor(r->position.y / s);
            const float w = std::ceil(r->size.x / s), h = std::ceil(r->size.y / s);
            for (int k = 0; k < 4; ++k) {
                const float g = static_cast<float>(k + 1);
                c.draw_rect(Rect2{x - g + 0.5f, y - g + 0.5f, w + 2 * g - 1, h + 2 * g - 1},
                            TIMER_RINGS[static_cast<size_t>(k)], false);
            }
        }
    const TextureHandle corner = _pic("frame_corner.png"), fh = _pic("frame_h.png"), fv = _pic("frame_v.png");
    const float W = static_cast<float>(FRAME_W);
    TextureDrawOptions tile;
    tile.filter = TextureFilter::NEAREST;
    tile.tile = true;
    // Each picture is checked separately, so a missing one leaves out only its own part. One strip
    // serves two opposite sides by flipping.
    if (TextureRegistry::shared().is_valid(fh)) {
        c.draw_texture_rect(fh, Rect2{0, 0, size.x, W}, tile);
        TextureDrawOptions m = tile;
        m.flip_v = true;
        c.draw_texture_rect(fh, Rect2{0, size.y - W, size.x, W}, m);
    }
    if (TextureRegistry::shared().is_valid(fv)) {
        c.draw_texture_rect(fv, Rect2{0, 0, W, size.y}, tile);
        TextureDrawOptions m = tile;
        m.flip_h = true;
        c.draw_texture_rect(fv, Rect2{size.x - W, 0, W, size.y}, m);
    }
    // Corners come last to cover the strip ends. The flips accumulate in o, so the order matters:
    // none, horizontal, both, then vertical alone for the bottom left.
    if (TextureRegistry::shared().is_valid(corner)) {
        const Vector2 cs = _pic_size(corner);
        TextureDrawOptions o;
        o.filter = TextureFilter::NEAREST;
        c.draw_texture_rect(corner, Rect2{0, 0, cs.x, cs.y}, o);
        o.flip_h = true;
        c.draw_texture_rect(corner, Rect2{size.x - cs.x, 0, cs.x, cs.y}, o);
        o.flip_v = true;
        c.draw_texture_rect(corner, Rect2{size.x - cs.x, size.y - cs.y, cs.x, cs.y}, o);
        o.flip_h = false;
        c.draw_texture_rect(corner, Rect2{0, size.y - cs.y, cs.x, cs.y}, o);
    }
    c.set_transform(Transform2D());
}

}  // namespace qel
