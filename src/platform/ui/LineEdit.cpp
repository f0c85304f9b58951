/*
 * Edits one line of text held as code points in _cps, with the UTF-8 copy _text rebuilt after each
 * edit. Key, text, composition and pointer events enter through _gui_input and end in a few
 * helpers that move the caret or change _cps; user edits then pass through _changed_by_user, which
 * syncs, scrolls, redraws and emits, in that order. _caret and _anchor are indices into _cps and
 * must stay within its size, since substr, insert and erase use them unchecked. _scroll is the
 * width of text hidden at the left, and drawing, hit testing and the IME rectangle all subtract or
 * add it.
 */
#include "platform/ui/LineEdit.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Utf8.h"
#include "platform/ui/UiViewport.h"

namespace qel {

namespace {

// Covers the C0 range, DEL and the C1 range 0x80 to 0x9F.
bool is_control_char(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// Everything from 0xC0 up counts as part of a word, so accented letters do not split one, but
// neither does a dash such as U+2014. Code points 0x80 to 0xBF, the no-break space among them,
// separate words.
bool is_word_char(char32_t c) {
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
}

std::u32string to_u32(std::string_view text) {
    const std::vector<char32_t> cps = Utf8::to_code_points(text);
    return std::u32string(cps.begin(), cps.end());
}

}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::ALL);
    set_cursor_shape(CursorShape::IBEAM);
}

// --- properties ---------------------------------------------------------------

void LineEdit::set_text(std::string text) {
    // This cap counts bytes and comes before decoding; _max_length below counts code points.
    if (text.size() > MAX_TEXT_BYTES) text.resize(MAX_TEXT_BYTES);
    std::u32string cps = to_u32(text);
    // Line breaks and tabs vanish here, while insert_text_at_caret turns them into spaces: "a\nb"
    // becomes "ab" here and "a b" there.
    cps.erase(std::remove_if(cps.begin(), cps.end(), is_control_char), cps.end());
    if (_max_length > 0 && cps.size() > static_cast<std::size_t>(_max_length))
        cps.resize(static_cast<std::size_t>(_max_length));
    _cps = std::move(cps);
    // The caret keeps its column where the new text is long enough. The anchor is dropped instead,
    // as it could point past the end.
    _caret = std::min(_caret, _cps.size());
    _has_anchor = false;
    _sync_text();
    _keep_caret_visible();
    queue_redraw();
}

void LineEdit::set_placeholder(std::string text) {
    _placeholder = std::move(text);
    queue_redraw();
}

void LineEdit::set_max_length(int max) {
    // Zero means no limit, and a negative value is taken as zero.
    _max_length = std::max(0, max);
    if (_max_length > 0 && _cps.size() > static_cast<std::size_t>(_max_length)) {
        _cps.resize(static_cast<std::size_t>(_max_length));
        _caret = std::min(_caret, _cps.size());
        // The anchor is clamped along with the caret, so that an existing selection still names a
        // valid range in the shortened text.
        _anchor = std::min(_anchor, _cps.size());
        _sync_text();
        queue_redraw();
    }
}

void LineEdit::set_secret(bool on) {
    _secret = on;
    // Hidden and plain text differ in width, so the scroll offset has to be worked out again.
    _keep_caret_visible();
    queue_redraw();
}

void LineEdit::set_secret_character(std::string c) {
    const std::vector<char32_t> cps = Utf8::to_code_points(c);
    // An empty string leaves the earlier character in place, because displayed_text takes the
    // front of _secret_char and needs one to be there. Of a longer string only the first code
    // point is kept.
    if (cps.empty()) return;
    _secret_char.clear();
    Utf8::append(_secret_char, cps.front());
    queue_redraw();
}

void LineEdit::set_editable(bool on) {
    _editable = on;
    // A field that cannot be edited must not go on showing an unfinished composition.
    if (!on) _ime.clear();
    queue_redraw();
}

void LineEdit::set_caret_column(int column) {
    _caret = static_cast<std::size_t>(std::clamp(column, 0, static_cast<int>(_cps.size())));
    _has_anchor = false;
    _keep_caret_visible();
    queue_redraw();
}

// The anchor may lie on either side of the caret: anchor 7 and caret 3 give 3 here and 7 from
// selection_to. Without a selection both return the caret, an empty range.
int LineEdit::selection_from() const { return static_cast<int>(has_selection() ? std::min(_anchor, _caret) : _caret); }
int LineEdit::selection_to() const { return static_cast<int>(has_selection() ? std::max(_anchor, _caret) : _caret); }

std::string LineEdit::selected_text() const {
    // The real characters are returned in secret mode too, so code that passes them on has to test
    // _secret itself, as the copy and cut keys do.
    if (!has_selection()) return {};
    const auto from = static_cast<std::size_t>(selection_from()), to = static_cast<std::size_t>(selection_to());
    return Utf8::from_code_points(_cps.substr(from, to - from));
}

void LineEdit::select(int from, int to) {
    const int n = static_cast<int>(_cps.size());
    // The anchor takes from and the caret takes to, so a from above to selects backwards with the
    // caret at the left end. Equal values leave no selection, because has_selection compares the
    // two.
    _anchor = static_cast<std::size_t>(std::clamp(from, 0, n));
    _caret = static_cast<std::size_t>(std::clamp(to, 0, n));
    _has_anchor = true;
    _keep_caret_visible();
    queue_redraw();
}

void LineEdit::select_all() { select(0, static_cast<int>(_cps.size())); }

void LineEdit::deselect() {
    _has_anchor = false;
    queue_redraw();
}

// --- editing --------------------------------------------------------------------

void LineEdit::_sync_text() { _text = Utf8::from_code_points(_cps); }

void LineEdit::_changed_by_user() {
    // The sync must come before the emit, or listeners would be handed the text from before the
    // edit.
    _sync_text();
    _keep_caret_visible();
    queue_redraw();
    text_changed.emit(_text);
}

void LineEdit::_erase(std::size_t from, std::size_t to) {
    // An empty range returns early and leaves caret and selection alone. Otherwise the caret lands
    // where the removed text began; _text stays stale until the caller runs _changed_by_user.
    if (to <= from) return;
    _cps.erase(from, to - from);
    _caret = from;
    _has_anchor = false;
}

void LineEdit::delete_selection() {
    if (!has_selection() || !_editable) return;
    _erase(static_cast<std::size_t>(selection_from()), static_cast<std::size_t>(selection_to()));
    _changed_by_user();
}

void LineEdit::insert_text_at_caret(std::string_view text) {
    if (!_editable) return;
    std::u32string add = to_u32(text.substr(0, MAX_TEXT_BYTES));
    // Breaks and tabs are control characters, so they must become spaces before the removal below
    // would drop them.
    for (char32_t& c : add)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    add.erase(std::remove_if(add.begin(), add.end(), is_control_char), add.end());
    const bool had_selection = has_selection();
    // Empty input still goes on when there is a selection, which is then replaced by nothing.
    if (add.empty() && !had_selection) return;
    // The selection goes first, so that the room it frees counts towards the maximum length.
    if (had_selection) _erase(static_cast<std::size_t>(selection_from()), static_cast<std::size_t>(selection_to()));
    if (_max_length > 0) {
        // The inner min keeps the unsigned subtraction from wrapping below zero. With a maximum of
        // 5 and 3 code points held, room is 2: inserting "abcd" adds "ab" and reports "cd".
        const std::size_t room = static_cast<std::size_t>(_max_length) - std::min(_cps.size(), static_cast<std::size_t>(_max_length));
        if (add.size() > room) {
            const std::string rejected = Utf8::from_code_points(add.substr(room));
            add.resize(room);
            text_change_rejected.emit(rejected);
        }
    }
    _cps.insert(_caret, add);
    _caret += add.size();
    _has_anchor = false;
    // A full field with no selection takes nothing in, and then text_changed stays silent.
    if (!add.empty() || had_selection) _changed_by_user();
}

std::size_t LineEdit::_word_left(std::size_t from) const {
    // Separators next to the caret are skipped first, then the word before them. In "foo, bar", 8
    // leads to 5, and 5 leads to 0.
    std::size_t i = from;
    while (i > 0 && !is_word_char(_cps[i - 1])) --i;
    while (i > 0 && is_word_char(_cps[i - 1])) --i;
    return i;
}

std::size_t LineEdit::_word_right(std::size_t from) const {
    // The mirror of _word_left, stopping at the end of a word: in "foo, bar", 0 leads to 3, and 3
    // leads to 8.
    std::size_t i = from;
    const std::size_t n = _cps.size();
    while (i < n && !is_word_char(_cps[i])) ++i;
    while (i < n && is_word_char(_cps[i])) ++i;
    return i;
}

void LineEdit::_move_caret(std::size_t to, bool extend) {
    if (extend) {
        // The anchor is set only by the first extending move, so later ones grow the same
        // selection. From caret 4, Shift+Right twice gives anchor 4 and caret 6.
        if (!_has_anchor) {
            _anchor = _caret;
            _has_anchor = true;
        }
    } else {
        _has_anchor = false;
    }
    // This clamp lets the Right key pass _caret + 1 at the end of the text. Callers guard the
    // lower end, since an unsigned 0 - 1 would wrap to a huge index and land at the end.
    _caret = std::min(to, _cps.size());
    _keep_caret_visible();
    queue_redraw();
}

bool LineEdit::_key(const UiEvent& e) {
    // The meta key works as Ctrl does, which suits macOS shortcuts.
    const bool ctrl = e.modifiers.ctrl || e.modifiers.meta;
    const bool shift = e.modifiers.shift;
    // In secret mode word jumps would reveal where the spaces are.
    const bool by_word = ctrl && !_secret;
    switch (e.key) {
        case UiKey::LEFT:
            // With a selection, a plain arrow key goes to the selection's edge on that side and
            // does not step further.
            if (has_selection() && !shift) {
                _move_caret(static_cast<std::size_t>(selection_from()), false);
            } else {
                _move_caret(by_word ? _word_left(_caret) : (_caret > 0 ? _caret - 1 : 0), shift);
            }
            return true;
        case UiKey::RIGHT:
            if (has_selection() && !shift) {
                _move_caret(static_cast<std::size_t>(selection_to()), false);
            } else {
                _move_caret(by_word ? _word_right(_caret) : _caret + 1, shift);
            }
            return true;
        case UiKey::HOME: _move_caret(0, shift); return true;
        case UiKey::END: _move_caret(_cps.size(), shift); return true;
        case UiKey::BACKSPACE:
            if (!_editable) return true;
            if (has_selection()) {
                delete_selection();
            } else if (_caret > 0) {
                _erase(by_word ? _word_left(_caret) : _caret - 1, _caret);
                _changed_by_user();
            }
            return true;
        case UiKey::DELETE:
            if (!_editable) return true;
            if (has_selection()) {
                delete_selection();
            } else if (_caret < _cps.size()) {
                // _erase puts the caret at from, so deleting forwards leaves it where it was.
                const std::size_t from = _caret;
                _erase(from, by_word ? _word_right(from) : from + 1);
                _changed_by_user();
            }
            return true;
        case UiKey::ENTER:
        case UiKey::KP_ENTER: {
            // The copy keeps the signal's argument unchanged if a listener calls set_text, for
            // example to clear the field.
            const std::string submitted = _text;
            text_submitted.emit(submitted);
            return true;
        }
        case UiKey::A:
            // Without Ctrl the letter is only used up here; the character itself arrives as
            // TEXT_INPUT.
            if (ctrl) select_all();
            return true;
        case UiKey::C:
            if (ctrl && has_selection() && !_secret)
                if (UiViewport* vp = viewport()) vp->set_clipboard(selected_text());
            return true;
        case UiKey::X:
            if (ctrl && has_selection()) {
                // In secret mode cutting deletes without copying. In a read-only field it copies
                // without deleting, as delete_selection then does nothing.
                if (!_secret)
                    if (UiViewport* vp = viewport()) vp->set_clipboard(selected_text());
                delete_selection();
            }
            return true;
        case UiKey::V:
            if (ctrl)
                if (UiViewport* vp = viewport()) insert_text_at_caret(vp->clipboard());
            return true;
        case UiKey::TAB:
        case UiKey::ESCAPE:
        case UiKey::UP:
        case UiKey::DOWN:
        case UiKey::PAGE_UP:
        case UiKey::PAGE_DOWN:
        case UiKey::F11:
            return false;
        default:
            return true;
    }
}

bool LineEdit::_gui_input(const UiEvent& e) {
    switch (e.kind) {
        case UiEvent::Kind::KEY:
            if (!e.pressed) return e.key != UiKey::TAB && e.key != UiKey::ESCAPE;
            return _key(e);
        case UiEvent::Kind::TEXT_INPUT:
            // The composition is cleared before the committed text goes in, otherwise both would
            // be shown.
            _ime.clear();
            insert_text_at_caret(e.text);
            return true;
        case UiEvent::Kind::TEXT_EDITING:
            if (!_editable) return true;
            _ime = e.text.substr(0, 1024);
            _ime_cursor = std::max(0, e.edit_cursor);
            queue_redraw();
            return true;
        case UiEvent::Kind::POINTER_BUTTON:
            if (e.button != PointerButton::LEFT) return false;
            if (!e.pressed) {
                _dragging = false;
                return true;
            }
            // In secret mode a double click acts as a plain press, since selecting a word would
            // show where words end.
            if (e.double_click && !_secret) {
                const std::size_t at = static_cast<std::size_t>(column_at(e.position.x));
                // The + 1 makes a click just before a word's first letter pick that word. In "foo
                // bar" with at = 4, _word_left(5) gives 4 and _word_right(4) gives 7, selecting
                // "bar"; _word_left(4) would have gone back to 0.
                select(static_cast<int>(_word_left(std::min(at + 1, _cps.size()))), static_cast<int>(_word_right(at)));
                return true;
            }
            _move_caret(static_cast<std::size_t>(column_at(e.position.x)), e.modifiers.shift);
            // The anchor starts on the caret, which counts as no selection until a drag moves the
            // caret away. With Shift, _move_caret has already kept or set the anchor.
            if (!e.modifiers.shift) {
                _anchor = _caret;
                _has_anchor = true;
            }
            _dragging = true;
            return true;
        case UiEvent::Kind::POINTER_MOTION:
            if (!_dragging) return false;
            // The caret is set directly because _move_caret without extend would drop the anchor
            // that the press left.
            _caret = static_cast<std::size_t>(column_at(e.position.x));
            _keep_caret_visible();
            queue_redraw();
            return true;
        default:
            return false;
    }
}

void LineEdit::_on_focus_changed(bool focused) {
    UiViewport* vp = viewport();
    if (focused) {
        if (_select_all_on_focus) select_all();
        if (vp && _editable) _update_ime_rect();
    } else {
        // Losing focus ends the composition, the selection and a drag in progress, so none of them
        // resumes when focus returns.
        _ime.clear();
        _has_anchor = false;
        _dragging = false;
        if (vp) vp->stop_text_input();
    }
    queue_redraw();
}

void LineEdit::_update_ime_rect() {
    UiViewport* vp = viewport();
    if (!vp) return;
    const Rect2 area = _content_rect();
    // The rectangle is one unit wide at the caret, in global coordinates, and is sent again
    // whenever _keep_caret_visible runs in a focused, editable field.
    const float x = area.position.x + _prefix_width(_caret) - _scroll;
    const float line = _font().metrics().line_height();
    const float top = area.position.y + std::floor((area.size.y - line) * 0.5f);
    vp->start_text_input({global_position() + Vector2{x, top}, {1.0f, line}});
}

// --- geometry ---------------------------------------------------------------------

std::u32string LineEdit::_shown_code_points() const {
    // Either way there is one shown code point for each one in _cps, so caret and selection
    // columns fit both strings.
    if (!_secret) return _cps;
    const std::vector<char32_t> s = Utf8::to_code_points(_secret_char);
    return std::u32string(_cps.size(), s.empty() ? U'*' : s.front());
}

std::string LineEdit::displayed_text() const {
    std::u32string shown = _shown_code_points();
    if (!_ime.empty()) {
        std::u32string composing = to_u32(_ime);
        if (_secret) composing.assign(composing.size(), to_u32(_secret_char).front());
        // Inserting at _caret is valid because shown has the length of _cps at this point.
        shown.insert(_caret, composing);
    }
    return Utf8::from_code_points(shown);
}

float LineEdit::_prefix_width(std::size_t column) const {
    // The prefix is measured as a whole string in its shown form, without the IME composition.
    // Columns past the end give the full width.
    const std::u32string shown = _shown_code_points();
    return _font().width(Utf8::from_code_points(shown.substr(0, std::min(column, shown.size()))));
}

Rect2 LineEdit::_content_rect() const {
    // This choice must match the one in _draw, or clicks and scrolling would be measured against
    // another box than the one drawn.
    const char* box = !_editable ? "read_only" : (has_focus() ? "focus" : "normal");
    return get_theme_stylebox(box)->content_rect({{}, size()});
}

int LineEdit::column_at(float local_x) const {
    const float x = local_x - _content_rect().position.x + _scroll;
    // The first column whose prefix reaches x, then the nearer of it and the
    // one before.
    std::size_t lo = 0, hi = _cps.size();
    // Halving relies on prefix widths not shrinking as columns are added.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (_prefix_width(mid) < x) lo = mid + 1; else hi = mid;
    }
    // With prefix widths 0, 10, 20 and 30, an x of 14 stops at column 2 and steps back to 1, as 10
    // is nearer than 20. A tie also goes to the left column.
    if (lo > 0 && std::abs(_prefix_width(lo - 1) - x) <= std::abs(_prefix_width(lo) - x)) --lo;
    return static_cast<int>(lo);
}

void LineEdit::_keep_caret_visible() {
    const Rect2 area = _content_rect();
    // Room for the caret is set aside, so it still fits inside the box after the last character.
    const float visible = std::max(0.0f, area.size.x - static_cast<float>(get_theme_constant("caret_width")));
    const float caret_x = _prefix_width(_caret);
    const float total = _prefix_width(_cps.size());
    // With 100 visible, a total of 150 and the caret at 130, the scroll goes from 0 to 30. If the
    // text then shrinks to 110 with the caret at 90, the last step brings it back to 10.
    if (caret_x - _scroll > visible) _scroll = caret_x - visible;
    if (caret_x < _scroll) _scroll = caret_x;
    // Never leave empty room at the right while text is scrolled out left.
    _scroll = std::max(0.0f, std::min(_scroll, total - visible));
    if (has_focus() && _editable) _update_ime_rect();
}

Vector2 LineEdit::_minimum_size() const {
    const TextFont font = _font();
    const float chars = static_cast<float>(get_theme_constant("minimum_character_width"));
    // The size depends on the font and theme, not on the text, so typing never changes the layout.
    const Vector2 text{std::ceil(font.width("M") * chars), std::ceil(font.metrics().line_height())};
    const Vector2 a = get_theme_stylebox("normal")->minimum_size();
    const Vector2 b = get_theme_stylebox("focus")->minimum_size();
    // The larger of the two boxes is used on each axis, so gaining focus does not change the
    // minimum size.
    return text + Vector2{std::max(a.x, b.x), std::max(a.y, b.y)};
}

// --- drawing ------------------------------------------------------------------------

void LineEdit::_draw(CanvasCommandList& canvas) {
    const char* box_name = !_editable ? "read_only" : (has_focus() ? "focus" : "normal");
    // Later commands paint over earlier ones, so the order is box, selection, text, composition
    // underline, caret.
    get_theme_stylebox(box_name)->draw(canvas, {{}, size()});
    const Rect2 area = get_theme_stylebox(box_name)->content_rect({{}, size()});
    const TextFont font = _font();
    const FontMetrics m = font.metrics();
    const float top = area.position.y + std::floor((area.size.y - m.line_height()) * 0.5f);
    const float baseline = top + m.ascent;
    TextStyle style;
    style.size = font.size;

    // A running composition hides the placeholder even while no text has been committed.
    if (_cps.empty() && _ime.empty()) {
        if (!_placeholder.empty()) {
            style.color = get_theme_color("font_placeholder_color");
            const std::string shown = TextLayout::fit_line(font, _placeholder, area.size.x, OverrunBehavior::CLIP);
            if (!shown.empty()) canvas.draw_text(font.font, {area.position.x, baseline}, shown, style);
        }
    } else {
        if (has_selection() && has_focus()) {
            const float x0 = _prefix_width(static_cast<std::size_t>(selection_from())) - _scroll;
            const float x1 = _prefix_width(static_cast<std::size_t>(selection_to())) - _scroll;
            // The highlight is cut to the content area, as either end of the selection may be
            // scrolled out of view.
            const float l = std::max(0.0f, x0), r = std::min(area.size.x, x1);
            if (r > l) canvas.draw_rect({area.position.x + l, top, r - l, m.line_height()}, get_theme_color("selection_color"));
        }
        // Only the characters that lie wholly inside the content area are
        // recorded, so scrolled text never spills over the box.
        const std::u32string shown = to_u32(displayed_text());
        const auto width_of = [&](std::size_t from, std::size_t n) {
            return font.width(Utf8::from_code_points(shown.substr(from, n)));
        };
        // Prefix widths only grow, so both ends are found by halving.
        std::size_t lo = 0, hi = shown.size();
        // Finds the first character that starts at or after the scroll offset. With characters 10
        // wide and a scroll of 25, first is 3 and start_x is 5.
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (width_of(0, mid) < _scroll) lo = mid + 1; else hi = mid;
        }
        const std::size_t first = lo;
        const float start_x = width_of(0, first) - _scroll;
        lo = 0;
        hi = shown.size() - first;
        while (lo < hi) {
            // Rounding up is needed because lo = mid has to advance: with lo 0 and hi 1, rounding
            // down would give mid 0 and loop forever.
            const std::size_t mid = (lo + hi + 1) / 2;
            // The small allowance keeps float rounding from dropping a last character that fits
            // exactly.
            if (start_x + width_of(first, mid) <= area.size.x + 0.01f) lo = mid; else hi = mid - 1;
        }
        const std::size_t count = lo;
        style.color = get_theme_color(_editable ? "font_color" : "font_uneditable_color");
        if (count > 0)
            canvas.draw_text(font.font, {area.position.x + start_x, baseline},
                             Utf8::from_code_points(shown.substr(first, count)), style);
        if (!_ime.empty()) {
            const float x0 = _prefix_width(_caret) - _scroll;
            const float w = font.width(_ime);
            // A thin line below the baseline marks the uncommitted text, cut at the right edge of
            // the content area.
            canvas.draw_rect({area.position.x + x0, baseline + 2.0f, std::min(w, area.size.x - x0), 1.0f}, style.color);
        }
    }
    if (has_focus() && _editable) {
        float cx = _prefix_width(_caret) - _scroll;
        // While composing, the caret moves on by the width of the composition up to the IME's own
        // cursor.
        if (!_ime.empty()) cx += font.width(Utf8::substr(_ime, 0, static_cast<std::size_t>(_ime_cursor)));
        canvas.draw_rect({area.position.x + cx, top, static_cast<float>(get_theme_constant("caret_width")), m.line_height()},
                         get_theme_color("caret_color"));
    }
}

}  // namespace qel
