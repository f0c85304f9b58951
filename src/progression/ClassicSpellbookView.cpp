/*
 * Draws the spellbook screen each frame and works out, in the same pass, what lies under the
 * pointer. _draw builds a Frame, which maps fixed design units to screen pixels, and hands it to
 * the panels in turn; each panel may write its hit into the frame's hot value, so a later panel
 * overrides an earlier one. The card comes after the wheel, tray and familiar box because it
 * describes whatever they left there. A click waits until the panels are drawn, then goes to the
 * page with the final hit. Between draws, advance moves the timers and animations that the panels
 * read.
 */
#include "progression/ClassicSpellbookView.h"

#include <algorithm>
#include <cmath>

#include "core/Loadout.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/ui/TextMeasurer.h"
#include "progression/SpellbookArt.h"
#include "progression/SpellbookPage.h"
#include "ui/UiIcons.h"
#include "units/Familiars.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"

namespace qel {

namespace {

constexpr double PI = 3.14159265358979323846;
// Panel rectangles in design units, as x, y, width, height. They are laid out against each other:
// rail, card and familiar box share the right edge x = 1256, and the tray ends at 784, 16 short of
// the familiar box. Moving one means checking its neighbours, since drawing and hit tests both use
// these values.
constexpr Rect2 RAIL{24, 10, 1232, 176};
constexpr Rect2 CARD{620, 200, 636, 458};
constexpr Rect2 TRAY{24, 672, 760, 128};
constexpr Rect2 FAMILIAR_BOX{800, 672, 456, 128};
constexpr float RAIL_PAD = 14.0f;

Color with_alpha(Color c, float a) {
    c.a = a;
    return c;
}

// Moves v towards target by at most step and never past it, so a long frame cannot overshoot:
// toward(0.9, 1.0, 0.2) gives 1.0, not 1.1.
double toward(double v, double target, double step) {
    return v < target ? std::min(target, v + step) : std::max(target, v - step);
}

// Left and top edges count as inside, right and bottom do not, so a point on the border between
// two touching columns belongs to just one of them.
bool inside(Rect2 r, Vector2 p) {
    return p.x >= r.position.x && p.y >= r.position.y && p.x < r.position.x + r.size.x && p.y < r.position.y + r.size.y;
}

float distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

enum class Font { BODY, BOLD, DISPLAY };

// One frame's drawing: design units in, screen pixels out.
struct ClassicSpellbookView::Frame {
    // _draw fills the first four fields by position, so their order matters. The mouse is already
    // in design units, which lets panels compare it with their layout rectangles without scaling.
    CanvasCommandList& canvas;
    float u;
    Vector2 origin;
    Vector2 mouse;
    // The hit found so far this frame, as a kind with optional data. It starts empty, so nothing
    // carries over from the last frame, and panels assign it whole instead of merging into it.
    nlohmann::json hot = nlohmann::json::object();

    // Rounds to whole pixels after scaling. With u = 0.75 and the origin at 0, a design x of 25
    // becomes 18.75 and lands on pixel 19.
    Vector2 at(Vector2 d) const { return {std::round(origin.x + d.x * u), std::round(origin.y + d.y * u)}; }
    Rect2 box(Rect2 d) const { return {at(d.position), {std::round(d.size.x * u), std::round(d.size.y * u)}}; }
    double text_scale = 1.0;
    // Must be set before rounded() is called, which dereferences it without a check; _draw does so
    // right after building the frame.
    SpellbookArt* art = nullptr;

    // Never goes below 8 pixels, so small labels stay legible on a small window: size 13 at u =
    // 0.5 would round to 7 and is raised to 8.
    int font_px(double size) const { return std::max(8, static_cast<int>(std::lround(size * u))); }
    void circle(Vector2 c, float r, Color col) { canvas.draw_circle(at(c), r * u, col, true, -1.0f, true); }
    // The width is scaled but held to at least one pixel, so thin rims do not vanish at small
    // scales.
    void ring(Vector2 c, float r, Color col, float width) {
        canvas.draw_arc(at(c), r * u, 0.0f, static_cast<float>(2 * PI), 64, col, std::max(1.0f, width * u), true);
    }
    void rect(Rect2 r, Color col) { canvas.draw_rect(box(r), col); }
    void frame(Rect2 r, Color col, float width) { canvas.draw_rect(box(r), col, false, std::max(1.0f, width)); }
    // A rounded box: corners in design units, the edge at screen pixels.
    void rounded(Rect2 r, Color fill, float radius, Color edge = Color{0, 0, 0, 0}, float edge_width = 0.0f) {
        const int px = static_cast<int>(std::lround(radius * u));
        art->box(fill, px, edge, edge_width)->draw(canvas, box(r));
    }
    // A soft glow of this colour and radius (design units).
    void glow(Vector2 c, float r, Color col) {
        TextureDrawOptions o;
        o.modulate = col;
        canvas.draw_texture_rect(SpellbookArt::glow(), box(Rect2{c.x - r, c.y - r, 2 * r, 2 * r}), o);
    }
    static FontHandle font_of(Font kind) {
        return kind == Font::DISPLAY ? UiKit::display_font()
               : kind == Font::BOLD  ? UiKit::bold_font()
                                     : UiKit::body_font();
    }
    // The pixel size of a line: the menu text scale (capped), shrunk toward
    // its unscaled size until it fits max_w (design units) when given.
    int line_px(const std::string& s, int size, Font kind, float max_w) const {
        const FontHandle font = font_of(kind);
        const double fitted =
            SpellbookArt::fitted_size(size, text_scale, kind == Font::DISPLAY, max_w * u,
                                      [&](double sz) { return TextMeasurer::current().width(font, font_px(sz), s); });
        return font_px(fitted);
    }
    // Text whose baseline-left is at p (design units); centred on p.x when asked.
    void text(Vector2 p, const std::string& s, int size, Color col, Font kind = Font::BODY, bool centred = false,
              float max_w = -1.0f) {
        if (s.empty()) return;
        TextStyle style;
        style.size = line_px(s, size, kind, max_w);
        style.color = col;
        const FontHandle font = font_of(kind);
        Vector2 q = at(p);
        // Centred text needs a box to be centred in. With max_w the box is that wide; without it
        // the measured line width serves. Either way the box starts half its width left of p.x.
        if (centred) {
            const float w = max_w > 0 ? max_w * u : TextMeasurer::current().width(font, style.size, s);
            q.x -= std::round(w / 2);
            style.align = TextAlign::CENTER;
            style.max_width = w;
        } else if (max_w > 0) {
            style.max_width = max_w * u;
        }
        canvas.draw_text(font, q, s, style);
    }
    // Word-wrapped text in a column max_w wide; the design height it took.
    float para(Vector2 p, const std::string& s, int size, Color col, float max_w, bool bold = false) {
        const FontHandle font = bold ? UiKit::bold_font() : UiKit::body_font();
        const double scaled = SpellbookArt::scaled_size(size, text_scale, false);
        const int px = font_px(scaled);
        // Worked out from the size in design units, not from px, because y stays in design units
        // until text() converts it. A scaled size of 15 gives 21.75, rounded to 22 units a line.
        const float line_h = std::round(static_cast<float>(scaled) * 1.45f);
        std::string line, word;
        float y = p.y;
        // Advances y even when the line is empty, which is how a blank line in the text keeps its
        // height. The unscaled size is passed on because text() applies the text scale itself;
        // passing the scaled one would apply it twice.
        auto flush = [&]() {
            if (!line.empty()) text({p.x, y}, line, size, col, bold ? Font::BOLD : Font::BODY);
            line.clear();
            y += line_h;
        };
        // Runs one step past the end and reads a space there, so the last word is pushed out by
        // the same branch as all the others.
        for (size_t i = 0; i <= s.size(); ++i) {
            const char ch = i < s.size() ? s[i] : ' ';
            if (ch != ' ' && ch != '\n') {
                word += ch;
                continue;
            }
            if (!word.empty()) {
                const std::string tried = line.empty() ? word : line + " " + word;
                // The check for a non-empty line keeps an overlong first word from flushing an
                // empty line above itself.
                if (!line.empty() && TextMeasurer::current().width(font, px, tried) > max_w * u) {
                    flush();
                    line = word;
                } else {
                    line = tried;
                }
                word.clear();
            }
            if (ch == '\n') flush();
        }
        if (!line.empty()) flush();
        return y - p.y;
    }
    // Draws a square picture centred on c. An empty path or a texture that is not valid draws
    // nothing, so callers need not check first.
    void icon(const std::string& path, Vector2 c, float side, float alpha) {
        if (path.empty()) return;
        const TextureHandle t = UiPictures::texture(path);
        if (!t.valid()) return;
        TextureDrawOptions o;
        o.modulate = Color{1, 1, 1, alpha};
        canvas.draw_texture_rect(t, box(Rect2{c.x - side / 2, c.y - side / 2, side, side}), o);
    }
    // Emblems are regions of a shared texture, so the region is drawn and not the whole picture.
    // An index without a valid icon is skipped.
    void emblem(int frame_index, Vector2 c, float side) {
        const UiIcon e = UiIcons::element(frame_index);
        if (!e.valid()) return;
        canvas.draw_texture_rect_region(e.texture, box(Rect2{c.x - side / 2, c.y - side / 2, side, side}), e.region);
    }
};

// Processing is switched on here because on_process is what drives advance(); without it the wheel
// would stay closed and toasts would not fade.
ClassicSpellbookView::ClassicSpellbookView(SpellbookPage& page)
    : text_scale(UiKit::text_scale()), _page(page), _art(std::make_unique<SpellbookArt>()) {
    set_process(true);
}

// Defaulted here, where SpellbookArt is a complete type, as the unique_ptr needs in order to
// delete it.
ClassicSpellbookView::~ClassicSpellbookView() = default;

// Pixels per design unit: the tighter of the two axes decides, so the whole layout fits. The clamp
// means it never grows past full size, and below half size it stops shrinking and overflows the
// view instead.
float ClassicSpellbookView::scale_for(Vector2 size) {
    return std::clamp(std::min(size.x / DW, size.y / DH), 0.5f, 1.0f);
}

// Centres the layout in the view. The top is held at 0 so that a view too short for the layout
// loses its bottom and not its first rows; the left offset has no such limit and can go negative.
// set_pointer must use the same origin as the drawing, or hits would drift from what is shown.
Vector2 ClassicSpellbookView::origin_for(Vector2 size) {
    const float u = scale_for(size);
    return {std::round((size.x - DW * u) / 2), std::round(std::max(0.0f, (size.y - DH * u) / 2))};
}

// Splits a familiar's text into cost and body. The first non-blank line is skipped as the name, a
// line wholly in parentheses becomes the cost with its first letter capitalised, and the rest are
// joined with single spaces. So the lines "Name", "(two words)", "One.", "Two." give the cost "Two
// words" and the body "One. Two.". With several lines in parentheses the last one wins.
ClassicSpellbookView::FamiliarText ClassicSpellbookView::_familiar_text(int familiar) {
    FamiliarText out;
    const std::string text = Familiars::original_text(familiar);
    size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        while (!line.empty() && line.front() == ' ') line.erase(line.begin());
        // The trimming above has to come first: a carriage return left at the end would hide both
        // a blank line here and the closing parenthesis tested below.
        if (line.empty()) continue;
        if (first) {
            first = false;  // the name
            continue;
        }
        if (line.size() >= 2 && line.front() == '(' && line.back() == ')') {
            out.cost = line.substr(1, line.size() - 2);
            if (!out.cost.empty())
                out.cost[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out.cost[0])));
        } else {
            out.body += (out.body.empty() ? "" : " ") + line;
        }
        if (end == text.size()) break;
    }
    return out;
}

// Picks the familiar to show: the one the loadout fields, else the one the open book would earn as
// a preview, else -1. The out parameter earned tells the first case from the second. The arcane
// familiar counts only with both the staff flag and the arcane switch on; without them a loadout
// that fields it falls through to the preview.
int ClassicSpellbookView::shown_familiar(bool& earned) const {
    const bool arcane_powers = _page.show_staff && _page.arcane_on;
    const int fielded = Familiars::fielded_by(_page.loadout);
    if (fielded >= 0 && fielded != Familiars::NONE && (fielded != Familiars::ARCANE || arcane_powers)) {
        earned = true;
        return fielded;
    }
    earned = false;
    const int book = const_cast<SpellbookPage&>(_page)._book_index();
    // Book 0 has no preview without arcane powers, so the familiar box explains that instead.
    if (book == 0 && !arcane_powers) return -1;
    const int f = Familiars::of_book(book);
    return f == Familiars::NONE ? -1 : f;
}

// Level of the k-th spell in a book's ring order. The first ten alternate between 1 and 2, so k =
// 4 is level 1 and k = 5 level 2. The last two are level 3, except in book 0, where they are level
// 1.
int ClassicSpellbookView::_level(int k, int book) {
    if (k >= 10) return book == 0 ? 1 : 3;
    return 1 + k % 2;
}

// Centre of wheel position p while the book opens. At opening 1 position 0 is at the left and p =
// 3 at the top, running clockwise because y grows downward. At opening 0 all twelve sit on the
// stage centre.
Vector2 ClassicSpellbookView::wheel_position(int p, double opening) {
    // Each position starts 0.035 later than the one before, and the factor 1.5 leaves time for the
    // last: position 0 arrives at opening 0.67, position 11 at about 0.92, so all have landed by
    // 1.
    const double t0 = std::clamp(1.5 * opening - 0.035 * p, 0.0, 1.0);
    // Eases out: halfway through, the spell has covered 87.5% of its path. The angle starts 0.9
    // radians back and unwinds as t nears 1, which turns the flight into a spiral.
    const double t = 1.0 - std::pow(1.0 - t0, 3.0);
    const double angle = 2 * PI * p / 12.0 - 0.9 * (1.0 - t);
    const double d = WHEEL_R * t;
    return {static_cast<float>(STAGE_X - std::cos(angle) * d), static_cast<float>(STAGE_Y - std::sin(angle) * d)};
}

// Inverse of Frame::at apart from the rounding. It stores design units, so a change of view size
// calls for a new pointer event before the stored point matches the screen again.
void ClassicSpellbookView::set_pointer(Vector2 local) {
    const float u = scale_for(size());
    const Vector2 o = origin_for(size());
    _mouse = {(local.x - o.x) / u, (local.y - o.y) / u};
}

// Parks the pointer far outside the layout, so that every hit test fails and no special flag is
// needed for an absent pointer.
void ClassicSpellbookView::pointer_left() { _mouse = {-10000.0f, -10000.0f}; }

void ClassicSpellbookView::advance(double dt) {
    _time += dt;
    // A new book replays the opening from the start. The lifts are dropped too, since they are
    // keyed by slot and would otherwise show the old book's hover on the new book's spells.
    if (_page.current_book != _book_drawn) {
        _book_drawn = _page.current_book;
        _opening = 0.0;
        _lifts.clear();
    }
    _opening = std::min(1.0, _opening + OPEN_RATE * dt);
    // Only a change of status starts a toast, so the same message set again without being cleared
    // in between does not restart the timer. A cleared status does not hide the toast at once: it
    // cuts the time left to the fade length. The text is kept in _toast so there is still
    // something to draw while it fades.
    if (_page.status != _last_status) {
        _last_status = _page.status;
        if (!_page.status.empty()) {
            _toast = _page.status;
            _toast_left = TOAST_SECONDS;
        } else {
            _toast_left = std::min(_toast_left, TOAST_CUT);
        }
    }
    _toast_left = std::max(0.0, _toast_left - dt);
    // Rates are per second: the switch takes a sixth of a second from end to end, and a lift an
    // eighth. The hovered slot comes from the last draw, so a lift begins one tick after the hover
    // is found.
    _switch = toward(_switch, _page.arcane_on ? 1.0 : 0.0, 6.0 * dt);
    for (int k = 0; k < 12; ++k) _lifts[k] = toward(_lifts[k], k == _hovered_slot ? 1.0 : 0.0, 8.0 * dt);
    queue_redraw();
}

void ClassicSpellbookView::on_process(double delta) { advance(delta); }

// Motion only records the pointer and is reported as not handled; a left press is consumed. The
// press sets the pointer first, so the hit is tested where the button went down even if no motion
// event came before it.
bool ClassicSpellbookView::_gui_input(const UiEvent& event) {
    if (event.kind == UiEvent::Kind::POINTER_MOTION) {
        set_pointer(event.position);
        return false;
    }
    if (event.kind == UiEvent::Kind::POINTER_BUTTON && event.button == PointerButton::LEFT && event.pressed) {
        set_pointer(event.position);
        click();
        return true;
    }
    return false;
}

void ClassicSpellbookView::_draw(CanvasCommandList& canvas) {
    Frame f{canvas, scale_for(size()), origin_for(size()), _mouse};
    f.text_scale = text_scale;
    f.art = _art.get();
    _page._book_index();
    // Drawn in this order; the element drawn last under the pointer wins.
    _stage(f);
    _wheel(f);
    _rail(f);
    _tray(f);
    _familiar_box(f);
    _card(f);
    _toast_box(f);
    // The finished hit is stored before the click is handled, so a click acts on what this frame
    // shows under the pointer and not on an earlier frame's hit.
    _hot = f.hot;
    if (_click_pending) {
        // Cleared before the page is called, so that one click is delivered once even if handling
        // it leads to another draw. The page gets its own copy of the hit, which stays unchanged
        // if _hot is replaced meanwhile.
        _click_pending = false;
        const nlohmann::json copy = _hot;
        _page._click(copy);
    }
}

// One column per visible book, each an equal share of the rail inside its padding: twelve books
// get (1232 - 28) / 12, about 100 units each.
void ClassicSpellbookView::_rail(Frame& f) {
    const std::vector<int> books = _page.visible_books();
    if (books.empty()) return;
    f.rounded(RAIL, with_alpha(UiKit::INK, 0.6f), 18);
    const float w = (RAIL.size.x - 2 * RAIL_PAD) / static_cast<float>(books.size());
    const int current = _page._book_index();
    for (size_t i = 0; i < books.size(); ++i) {
        const int b = books[i];
        const float cx = RAIL.position.x + RAIL_PAD + w * (static_cast<float>(i) + 0.5f);
        // The hit area runs from just above the disc to the bottom of the rail, so the name under
        // the disc can be clicked as well.
        const Rect2 column{cx - w / 2, RAIL_Y - RAIL_R - 10, w, RAIL.position.y + RAIL.size.y - (RAIL_Y - RAIL_R - 10)};
        const bool hovered = inside(column, f.mouse);
        if (hovered) f.hot = {{"kind", "book"}, {"data", b}};
        const Color colour = UiKit::book_colour(b);
        const bool is_current = b == current;
        const float r = RAIL_R * 0.6f + (is_current ? 4.0f : hovered ? 2.0f : 0.0f);
        int chosen = 0;
        for (const SpellPtr& s : _page.loadout)
            if (s && UiKit::book_of_spell(s->spell_id) == b) ++chosen;
        if (is_current) f.glow({cx, RAIL_Y}, r + 26, colour);
        f.circle({cx, RAIL_Y}, r, is_current ? UiKit::darken(colour, 1.0f - 0.28f) : Color{0.08f, 0.05f, 0.12f, 0.95f});
        if (chosen > 0) {
            const bool whole = chosen >= 12;
            // Progress arc that starts at the top, hence the -PI / 2, and runs clockwise: 3 of 12
            // spells give a quarter turn. The count is capped at 12 so the arc never passes a full
            // circle.
            f.canvas.draw_arc(f.at({cx, RAIL_Y}), r * f.u, static_cast<float>(-PI / 2),
                              static_cast<float>(-PI / 2 + 2 * PI * std::min(chosen, 12) / 12.0), 48,
                              whole ? UiKit::GOLD : colour, (whole ? 3.5f : 3.0f) * f.u, true);
        }
        f.emblem(UiIcons::element_frame(-1), {cx, RAIL_Y}, 1.9f * r);
        f.emblem(UiIcons::element_frame(b), {cx, RAIL_Y}, 1.9f * r * 0.7f);
        const Color name_colour = chosen >= 12              ? UiKit::GOLD
                                  : (is_current || hovered) ? UiKit::lighten(colour, 0.4f)
                                                            : UiKit::MUTED;
        f.text({cx, RAIL_Y + RAIL_R + 22}, SpellbookPage::book_names()[static_cast<size_t>(b)], 16, name_colour,
               Font::BOLD, true, w - 6);
    }
}

void ClassicSpellbookView::_stage(Frame& f) {
    const int book = _page._book_index();
    const Color colour = UiKit::book_colour(book);
    const Vector2 c{STAGE_X, STAGE_Y};
    f.glow(c, STAGE_R + 60, with_alpha(colour, 0.5f));
    f.circle(c, STAGE_R, Color{0.05f, 0.03f, 0.09f, 0.95f});
    // A slow pulse driven by _time: the alpha swings between 0.14 and 0.2.
    f.circle(c, 110, with_alpha(colour, static_cast<float>(0.2 * (0.85 + 0.15 * std::sin(1.6 * _time)))));
    f.ring(c, WHEEL_R, with_alpha(colour, 0.45f), 2.0f);
    f.emblem(UiIcons::element_frame(-1), c, 125);
    f.emblem(UiIcons::element_frame(book), {c.x, static_cast<float>(c.y + 3 * std::sin(1.3 * _time))}, 90);
    const std::string& name = SpellbookPage::book_names()[static_cast<size_t>(book)];
    f.text({STAGE_X, 228}, "Book of " + name, 30, UiKit::GOLD, Font::DISPLAY, true);
    int chosen = 0;
    for (const SpellPtr& s : _page.ring_spells(book))
        if (_page._is_in_loadout(s)) ++chosen;
    f.text({STAGE_X, 252},
           chosen >= 12 ? "The whole book - its familiar is yours" : std::to_string(chosen) + " of 12 chosen", 15,
           chosen >= 12 ? UiKit::GOLD : UiKit::MUTED, Font::BODY, true);
}

// Draws the twelve ring spells and finds the one under the pointer. The ring is indexed by k from
// 0 to 11 without a bounds check, so ring_spells must return twelve entries; an entry may be null
// and is then drawn as an empty, blocked slot.
void ClassicSpellbookView::_wheel(Frame& f) {
    const int book = _page._book_index();
    const Color colour = UiKit::book_colour(book);
    const std::vector<SpellPtr> ring = _page.ring_spells(book);
    const bool full = static_cast<int>(_page.loadout.size()) >= SpellbookPage::MAX_LOADOUT;
    // Fades in over the first half of the opening, so the spells are fully opaque before the last
    // ones reach their places.
    const float fade = static_cast<float>(std::clamp(2 * _opening, 0.0, 1.0));
    int hovered = -1;
    // No hover until the wheel has opened far enough, as the spells start out piled on the centre.
    // The hit radius is a fixed 34 whatever the lift, so a spell that grows or shrinks cannot
    // flicker in and out of hover. If two overlap, the higher k wins.
    if (_opening >= HOVER_FROM)
        for (int k = 0; k < 12; ++k)
            if (distance(f.mouse, wheel_position(RING_SLOT[static_cast<size_t>(k)], _opening)) <= 34) hovered = k;
    auto draw_one = [&](int k) {
        const SpellPtr& s = ring[static_cast<size_t>(k)];
        const int p = RING_SLOT[static_cast<size_t>(k)];
        const Vector2 at = wheel_position(p, _opening);
        const int level = _level(k, book);
        // Looked up without inserting, because a draw can come before advance() has filled the map
        // again after a change of book.
        const double lift = _lifts.count(k) ? _lifts.at(k) : 0.0;
        const float r = static_cast<float>((level == 3 ? 30.0 : 27.0) * (1.0 + 0.16 * lift));
        const bool chosen = _page._is_in_loadout(s);
        // Chosen spells are never dimmed, even with a full loadout, since they can still be
        // dropped. The null test comes before the page is asked why the spell is blocked.
        const bool blocked = !chosen && (!s || full || !_page._why_blocked(s).empty());
        if (chosen) f.glow(at, r + 18, with_alpha(colour, fade));
        f.circle(at, r, Color{0.06f, 0.04f, 0.1f, 0.95f * fade});
        Color rim = chosen ? colour : Color{1, 1, 1, blocked ? 0.16f : 0.75f};
        rim = UiKit::blend(rim, Color{1, 1, 1, 1}, static_cast<float>(lift));
        f.ring(at, r, with_alpha(rim, rim.a * fade), 2.5f);
        if (s) f.icon(s->icon.path, at, r * 1.4f, (blocked ? 0.3f : 1.0f) * fade);
        if (chosen) f.circle({at.x + r * 0.7f, at.y - r * 0.7f}, 7, with_alpha(UiKit::GOOD, fade));
        // Pips just outside the spell, away from the centre.
        const float dx = at.x - STAGE_X, dy = at.y - STAGE_Y;
        // Distance from the centre, used to make the direction a unit vector. The floor of 1
        // avoids a division by zero when the spell is still at the centre.
        const float len = std::max(1.0f, std::hypot(dx, dy));
        for (int i = 0; i < level; ++i) {
            // Spreads the pips evenly about the middle, 8 units apart: level 2 gives -4 and 4,
            // level 3 gives -8, 0 and 8. The offset is applied at right angles to the outward
            // direction, so the row follows the rim.
            const float off = (static_cast<float>(i) - (level - 1) / 2.0f) * 8.0f;
            const Vector2 pip{at.x + dx / len * (r + 9) - dy / len * off, at.y + dy / len * (r + 9) + dx / len * off};
            f.circle(pip, 2.5f, with_alpha(UiKit::GOLD, fade));
        }
    };
    // The hovered spell is left for last so that its enlarged disc lies over its neighbours.
    for (int k = 0; k < 12; ++k)
        if (k != hovered) draw_one(k);
    if (hovered >= 0) {
        draw_one(hovered);
        const SpellPtr& s = ring[static_cast<size_t>(hovered)];
        f.hot = {{"kind", "spell"}, {"data", s ? s->spell_id : -1}, {"k", hovered}};
    }
    _hovered_slot = hovered;
    int chosen = 0;
    for (const SpellPtr& s : ring) chosen += _page._is_in_loadout(s);
    // The centre acts as a button for the whole book, offered only while some of its spells are
    // missing and no spell is hovered. Its radius of 84 is smaller than the 92 of the ring that
    // marks it.
    if (hovered < 0 && chosen < 12 && distance(f.mouse, {STAGE_X, STAGE_Y}) <= 84) {
        f.hot = {{"kind", "fill"}};
        f.ring({STAGE_X, STAGE_Y}, 92, with_alpha(UiKit::GOLD, static_cast<float>(0.5 + 0.3 * std::sin(4 * _time))),
               3.0f);
    }
}

// Explains the current hit: a spell, a familiar, the whole book, or general help for everything
// else. Each special case returns early. The kind is read once at the top, so the bars the help
// card adds further down cannot change which card this frame shows.
void ClassicSpellbookView::_card(Frame& f) {
    f.rounded(CARD, UiKit::CARD, 16, UiKit::CARD_EDGE, 1.0f);
    const float x = CARD.position.x + 28, w = CARD.size.x - 56;
    float y = CARD.position.y + 48;
    const std::string kind = f.hot.value("kind", std::string());
    SpellPtr spell;
    if (kind == "spell" && f.hot["data"].is_number_integer()) spell = _page.spell_by_id(f.hot["data"].get<int>());
    // A tray hit carries a loadout index, not a spell id, so it is checked against the current
    // size. If no spell results, the code goes on to the help card.
    if (kind == "chosen" && f.hot["data"].is_number_integer()) {
        const int64_t i = f.hot["data"].get<int64_t>();
        if (i >= 0 && i < static_cast<int64_t>(_page.loadout.size())) spell = _page.loadout[static_cast<size_t>(i)];
    }
    if (spell) {
        const int book = UiKit::book_of_spell(spell->spell_id);
        const Color colour = UiKit::book_colour(book);
        f.circle({x + 34, y}, 34, Color{0.05f, 0.03f, 0.09f, 1});
        f.ring({x + 34, y}, 34, colour, 3);
        f.icon(spell->icon.path, {x + 34, y}, 48, 1);
        f.text({x + 84, y - 4}, spell->spell_name, 30, UiKit::GOLD, Font::DISPLAY, false, w - 84);
        std::string book_line =
            book >= 0 && book < 12 ? "BOOK OF " + SpellbookPage::book_names()[static_cast<size_t>(book)] : "ABILITY";
        std::transform(book_line.begin(), book_line.end(), book_line.begin(), ::toupper);
        f.text({x + 84, y + 20}, book_line, 13, colour, Font::BOLD);
        y += 70;
        std::string body = _page.classic_description(spell->spell_id);
        // Falls back to the first paragraph of the spell's own description when the page has no
        // classic text. If there is no blank line, find returns npos and substr keeps the whole
        // string.
        if (body.empty()) body = spell->description.substr(0, spell->description.find("\n\n"));
        // The first paragraph in white, the rest muted.
        const size_t cut = body.find("\n\n");
        y += f.para({x, y}, body.substr(0, cut), 15, UiKit::TEXT, w);
        // The second part starts only if the first left y above 578, which leaves room for the
        // action line at 634.
        if (cut != std::string::npos && y < CARD.position.y + CARD.size.y - 80)
            f.para({x, y + 8}, body.substr(cut + 2), 15, UiKit::MUTED, w);
        std::string bottom;
        Color bottom_colour = UiKit::BAD;
        // The order decides which message wins. A chosen spell can be dropped whatever else holds,
        // and a spell that is blocked while the loadout is full shows its own reason before the
        // general one.
        if (_page._is_in_loadout(spell)) {
            bottom = "In your spellbook  -  click to drop it";
            bottom_colour = colour;
        } else if (const std::string why = _page._why_blocked(spell); !why.empty()) {
            bottom = why;
        } else if (static_cast<int>(_page.loadout.size()) >= SpellbookPage::MAX_LOADOUT) {
            bottom = "Your spellbook is full: drop a spell first.";
        } else {
            bottom = "Click to take it";
            bottom_colour = UiKit::GOOD;
        }
        f.text({x, CARD.position.y + CARD.size.y - 24}, bottom, 15, bottom_colour, Font::BOLD, false, w);
        return;
    }
    if (kind == "familiar" && f.hot["data"].is_number_integer()) {
        // Used below as an index into NAMES. The familiar box reports only values of 0 or more,
        // which keeps the index from going negative.
        const int familiar = f.hot["data"].get<int>();
        const int book = Familiars::book_of_familiar(familiar);
        const std::string book_name =
            book >= 0 && book < 12 ? SpellbookPage::book_names()[static_cast<size_t>(book)] : std::string("Arcane");
        std::string upper_book = book_name;
        std::transform(upper_book.begin(), upper_book.end(), upper_book.begin(), ::toupper);
        f.emblem(UiIcons::element_frame(book), {x + 34, y}, 64);
        f.text({x + 84, y - 4}, std::string(Familiars::NAMES[static_cast<size_t>(familiar)]), 30, UiKit::GOLD,
               Font::DISPLAY);
        f.text({x + 84, y + 20}, "FAMILIAR OF THE BOOK OF " + upper_book, 13, UiKit::book_colour(book), Font::BOLD);
        y += 70;
        const FamiliarText t = _familiar_text(familiar);
        // Returns before the cost is used, because this familiar is not charged and the sentence
        // about charging would not apply.
        if (familiar == Familiars::ARCANE) {
            f.para(
                {x, y},
                "Staff only: take the whole Book of Arcane with your arcane powers on. It does not charge - one cast "
                "spends 200 health and empties every familiar in the game.",
                15, UiKit::TEXT, w);
            return;
        }
        std::string cost = t.cost;
        // Lowered again because here the cost stands in the middle of a sentence, while
        // _familiar_text capitalised it.
        std::transform(cost.begin(), cost.end(), cost.begin(), ::tolower);
        y += f.para({x, y}, "Charging it: " + cost + ".", 15, UiKit::MUTED, w) + 6;
        y += f.para({x, y}, t.body, 15, UiKit::TEXT, w) + 6;
        y +=
            f.para({x, y},
                   "Take all twelve spells of the Book of " + book_name +
                       " and it comes with you into every game. In a game, click its button on the spell bar to charge "
                       "it - charging does not spend your turn.",
                   15, UiKit::TEXT, w) +
            14;
        f.para({x, y}, "Familiars are not used in rated games.", 15, UiKit::MUTED, w);
        return;
    }
    if (kind == "fill") {
        const int book = _page._book_index();
        const std::string& name = SpellbookPage::book_names()[static_cast<size_t>(book)];
        int have = 0;
        for (const SpellPtr& s : _page.ring_spells(book)) have += _page._is_in_loadout(s);
        f.emblem(UiIcons::element_frame(book), {x + 34, y}, 64);
        f.text({x + 84, y - 4}, "Book of " + name, 30, UiKit::GOLD, Font::DISPLAY);
        f.text({x + 84, y + 20}, "THE WHOLE BOOK", 13, UiKit::book_colour(book), Font::BOLD);
        std::string line = "Click to take all twelve of its spells (you have " + std::to_string(have) + ").";
        // Mentions the shortage only when the missing spells do not all fit. If the limit is 16
        // and 14 are taken, 3 of them from this book, room is 2 and 9 are missing, so the line
        // says there is room for 2 more.
        const int room = SpellbookPage::MAX_LOADOUT - static_cast<int>(_page.loadout.size());
        if (room < 12 - have)
            line += " You have room for " + std::to_string(room) + " more: it takes as many as fit, in order.";
        float fy = y + 70 + f.para({x, y + 70}, line, 15, UiKit::TEXT, w) + 8;
        // Same condition as in shown_familiar, so the card and the familiar box agree on when book
        // 0 earns something.
        if (book == 0 && !(_page.show_staff && _page.arcane_on)) {
            f.para({x, fy}, "The Book of Arcane earns no familiar.", 15, UiKit::MUTED, w);
        } else if (const int familiar = Familiars::of_book(book); familiar >= 0 && familiar != Familiars::NONE) {
            fy += f.para({x, fy},
                         "A whole book earns its familiar, " +
                             std::string(Familiars::NAMES[static_cast<size_t>(familiar)]) + ": " +
                             _familiar_text(familiar).body,
                         15, UiKit::MUTED, w);
        }
        f.text({x, CARD.position.y + CARD.size.y - 24}, "Click to take the whole book", 15, UiKit::GOOD, Font::BOLD);
        return;
    }
    // The help card.
    f.text({x, y}, "Choose your spells", 30, UiKit::GOLD, Font::DISPLAY);
    y += 36;
    y += f.para({x, y}, HELP, 15, UiKit::TEXT, w) + 8;
    const char* rules[3][2] = {{"Level 1", "free to take"},
                               {"Level 2", "needs its level 1 partner"},
                               {"Level 3", "needs five spells of its book"}};
    for (int i = 0; i < 3; ++i) {
        for (int p = 0; p <= i; ++p) f.circle({x + 6 + p * 9.0f, y - 5}, 3, UiKit::GOLD);
        f.text({x + 36, y}, std::string(rules[i][0]) + "  -  " + rules[i][1], 15, UiKit::TEXT);
        y += 24;
    }
    if (_page._book_index() == 0) {
        f.text({x, y}, "The Book of Arcane has no level 3: its last two are level 1.", 15, UiKit::MUTED, Font::BODY,
               false, w);
        y += 24;
    }
    y += f.para({x, y}, "Click a chosen spell in the tray below to drop it.", 15, UiKit::MUTED, w) + 10;
    // The chart takes whatever height the text left. A larger text scale pushes y down, and with
    // under 90 units remaining the chart is dropped instead of being squeezed.
    if (CARD.position.y + CARD.size.y - y >= 90) {
        f.text({x, y}, "YOUR SPELLBOOK BY ELEMENT", 13, UiKit::MUTED, Font::BOLD);
        const std::vector<int> books = _page.visible_books();
        const float bw = w / static_cast<float>(std::max<size_t>(1, books.size()));
        const float bottom = CARD.position.y + CARD.size.y - 40;
        const float top = y + 24;
        for (size_t i = 0; i < books.size(); ++i) {
            int n = 0;
            for (const SpellPtr& s : _page.loadout)
                if (s && UiKit::book_of_spell(s->spell_id) == books[i]) ++n;
            // Height in proportion to the count, so 6 of 12 fills half. The minimum of 18 keeps a
            // stub for books with no spells, and counts above 12 are capped at the full height.
            const float h = std::max(18.0f, (bottom - top) * static_cast<float>(std::min(n, 12)) / 12.0f);
            const Rect2 bar{x + bw * static_cast<float>(i) + 4, bottom - h, bw - 8, h};
            f.rounded(bar, n >= 12 ? UiKit::GOLD : with_alpha(UiKit::book_colour(books[i]), 0.8f), 4);
            f.text({bar.position.x + bar.size.x / 2, bar.position.y - 4}, std::to_string(n), 12, UiKit::TEXT,
                   Font::BOLD, true);
            f.emblem(UiIcons::element_frame(books[i]), {bar.position.x + bar.size.x / 2, bottom + 16}, 22);
            // The target is the full column down past the emblem, not just the bar, so short bars
            // are as easy to hit as tall ones. The "book" kind has no card of its own, so the help
            // card and its bars stay in place while hovered.
            if (inside(Rect2{bar.position.x, top, bar.size.x, bottom - top + 30}, f.mouse))
                f.hot = {{"kind", "book"}, {"data", books[i]}};
        }
    }
}

// Shows the loadout in sixteen slots and adds the load, clear and arcane controls. Each control
// writes its own kind into the hit, and the page receives it on a click.
void ClassicSpellbookView::_tray(Frame& f) {
    f.rounded(TRAY, with_alpha(UiKit::INK, 0.8f), 14);
    const float x = TRAY.position.x + 16, y = TRAY.position.y;
    f.text({x, y + 26}, "CHOSEN SPELLS", 13, UiKit::MUTED, Font::BOLD);
    const int count = static_cast<int>(_page.loadout.size());
    f.text({x, y + 74}, std::to_string(count), 40, count >= 16 ? UiKit::GOLD : UiKit::TEXT, Font::DISPLAY);
    f.text({x + 52, y + 74}, " / 16", 18, UiKit::MUTED);
    const Rect2 load{x, y + 90, 70, 24};
    f.rounded(load, with_alpha(UiKit::GOLD_DEEP, inside(load, f.mouse) ? 0.9f : 0.6f), 12);
    f.text({load.position.x + 35, load.position.y + 17}, "Load", 14, UiKit::TEXT, Font::BOLD, true);
    if (inside(load, f.mouse)) f.hot = {{"kind", "presets"}};
    for (int i = 0; i < 16; ++i) {
        // Fills downward first, two to a column: i = 5 is column 2, row 1, at x = 288 and y = 738.
        const Rect2 slot{176.0f + static_cast<float>(i / 2) * 56.0f, y + 10 + static_cast<float>(i % 2) * 56.0f, 50,
                         50};
        const SpellPtr s = i < count ? _page.loadout[static_cast<size_t>(i)] : nullptr;
        // Only filled slots react, and the test uses the slot's normal size, not the enlarged one
        // drawn on hover, so the edge does not flicker.
        const bool hovered = s && inside(slot, f.mouse);
        Rect2 r = slot;
        if (hovered) r = Rect2{slot.position.x - 2, slot.position.y - 2, slot.size.x + 4, slot.size.y + 4};
        f.rounded(r,
                  s ? with_alpha(UiKit::book_colour(UiKit::book_of_spell(s->spell_id)), 0.35f) : Color{1, 1, 1, 0.05f},
                  8, hovered ? UiKit::BAD : Color{0, 0, 0, 0}, hovered ? 2.0f : 0.0f);
        if (s) f.icon(s->icon.path, {slot.position.x + 25, slot.position.y + 25}, 40, hovered ? 0.4f : 1.0f);
        if (hovered) {
            f.canvas.draw_line(f.at({slot.position.x + 15, slot.position.y + 15}),
                               f.at({slot.position.x + 35, slot.position.y + 35}), Color{1, 1, 1, 1}, 3 * f.u);
            f.canvas.draw_line(f.at({slot.position.x + 35, slot.position.y + 15}),
                               f.at({slot.position.x + 15, slot.position.y + 35}), Color{1, 1, 1, 1}, 3 * f.u);
            // Stores the position in the loadout, which tells slots apart by place and is what the
            // card reads back.
            f.hot = {{"kind", "chosen"}, {"data", i}};
        }
    }
    if (count > 0) {
        const Rect2 clear{TRAY.position.x + TRAY.size.x - 90, y + 20, 74, 24};
        f.rounded(clear, with_alpha(UiKit::BAD, inside(clear, f.mouse) ? 0.7f : 0.4f), 12);
        f.text({clear.position.x + 37, clear.position.y + 17}, "Clear", 14, UiKit::TEXT, Font::BOLD, true);
        if (inside(clear, f.mouse)) f.hot = {{"kind", "clear"}};
    }
    const int fielded = Familiars::fielded_by(_page.loadout);
    // The switch appears only for staff whose loadout fields one of these two familiars; otherwise
    // nothing is drawn here and no "arcane" hit can arise.
    if (_page.show_staff && (fielded == Familiars::ARCANE || fielded == Familiars::HARPY)) {
        const Rect2 track{TRAY.position.x + TRAY.size.x - 90, y + 84, 42, 20};
        f.text({track.position.x, track.position.y - 6}, "UBER MODE", 11, UiKit::MUTED, Font::BOLD);
        f.rounded(track, with_alpha(UiKit::GOLD, static_cast<float>(0.2 + 0.6 * _switch)), 10);
        // The knob travels 22 units, from 10 to 32 on a track 42 wide, so it keeps the same margin
        // at both ends. The position follows the animated _switch, while the label beside it shows
        // the real state at once.
        f.circle({track.position.x + 10 + static_cast<float>(22 * _switch), track.position.y + 10}, 8, UiKit::TEXT);
        f.text({track.position.x + 50, track.position.y + 15}, _page.arcane_on ? "On" : "Off", 13, UiKit::TEXT);
        if (inside(Rect2{track.position.x, track.position.y - 18, 80, 40}, f.mouse)) f.hot = {{"kind", "arcane"}};
    }
}

// The gold edge marks a familiar that is earned; a preview has no edge. With no familiar the box
// returns before it sets a hit, so the card is never given -1 to look up.
void ClassicSpellbookView::_familiar_box(Frame& f) {
    bool earned = false;
    const int familiar = shown_familiar(earned);
    f.rounded(FAMILIAR_BOX, with_alpha(UiKit::INK, 0.8f), 14, earned && familiar >= 0 ? UiKit::GOLD : Color{0, 0, 0, 0},
              earned && familiar >= 0 ? 2.0f : 0.0f);
    const float x = FAMILIAR_BOX.position.x + 16, y = FAMILIAR_BOX.position.y;
    if (familiar < 0) {
        f.text({x, y + 26}, "NO FAMILIAR", 13, UiKit::MUTED, Font::BOLD);
        f.para({x, y + 54},
               "The Book of Arcane earns no familiar. Take all twelve spells of any other book to earn its own.", 14,
               UiKit::TEXT, FAMILIAR_BOX.size.x - 32);
        return;
    }
    f.text({x, y + 26}, earned ? "YOUR FAMILIAR" : "TAKE THE WHOLE BOOK TO EARN", 13,
           earned ? UiKit::GOLD : UiKit::MUTED, Font::BOLD);
    f.emblem(UiIcons::element_frame(Familiars::book_of_familiar(familiar)), {x + 40, y + 80}, 60);
    f.text({x + 84, y + 86}, std::string(Familiars::NAMES[static_cast<size_t>(familiar)]), 20,
           earned ? UiKit::GOLD : UiKit::TEXT, Font::BOLD);
    if (inside(FAMILIAR_BOX, f.mouse)) f.hot = {{"kind", "familiar"}, {"data", familiar}};
}

void ClassicSpellbookView::_toast_box(Frame& f) {
    if (_toast_left <= 0.0 || _toast.empty()) return;
    // Opaque until the last TOAST_CUT seconds, then fades in a straight line to 0.
    const float alpha = static_cast<float>(std::min(1.0, _toast_left / TOAST_CUT));
    // The measured width is in pixels, so it is divided by u to get design units before the
    // padding is added. The cap of 900 also bounds the clamp below, whose lower limit must not
    // exceed its upper one.
    const float w = std::min(900.0f, 24.0f + TextMeasurer::current().width(UiKit::bold_font(), 15, _toast) / f.u);
    float cx = CARD.position.x + CARD.size.x / 2;
    // Centred on the card at x = 938, but a wide toast is pushed back until it is 40 units clear
    // of the layout's edge.
    cx = std::clamp(cx, 40 + w / 2, DW - 40 - w / 2);
    const Rect2 box{cx - w / 2, CARD.position.y + CARD.size.y - 80, w, 36};
    f.rounded(box, Color{0.35f, 0.05f, 0.07f, 0.92f * alpha}, 10, Color{1.0f, 0.55f, 0.55f, alpha}, 1.5f);
    f.text({cx, box.position.y + 24}, _toast, 15, Color{1, 1, 1, alpha}, Font::BOLD, true, w - 16);
}

}  // namespace qel
