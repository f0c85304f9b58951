/*
 * Turns source text or appended pieces into a flat list of styled runs, then breaks the runs into
 * positioned lines on demand. set_text and the bbcode switch rebuild from _source, while
 * append_text and add_text extend _runs alone, so what they add lasts until the next rebuild or
 * clear. No lines are cached: measuring, drawing and the line queries each call _layout, which
 * depends on the runs, the wrap mode and the theme.
 */
#include "platform/ui/RichTextLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace qel {

RichTextLabel::RichTextLabel(std::string name) : Control(std::move(name)) {}

void RichTextLabel::set_bbcode_enabled(bool on) {
    if (_bbcode == on) return;
    _bbcode = on;
    _rebuild();
}

void RichTextLabel::set_text(std::string text) {
    _source = std::move(text);
    _rebuild();
}

void RichTextLabel::_rebuild() {
    _runs.clear();
    _bytes = 0;
    if (_bbcode) {
        _append_runs(RichTextMarkup::parse(_source));
    } else {
        _append_runs({RichTextRun{_source, false, false, std::nullopt}});
    }
}

void RichTextLabel::_append_runs(std::vector<RichTextRun> runs) {
    for (RichTextRun& r : runs) {
        if (r.text.empty()) continue;
        // The limit counts text bytes across calls until a rebuild or clear. A run that would pass
        // it is dropped whole rather than cut, and the loop stops so that no later run of this
        // call is shown without it.
        if (_bytes + r.text.size() > MAX_TEXT_BYTES) {
            Log::warn("UI ", "rich text over ", MAX_TEXT_BYTES, " bytes: the rest is dropped");
            break;
        }
        _bytes += r.text.size();
        // Joining equal neighbours here also closes the seam between two calls, which the parser
        // cannot see.
        if (!_runs.empty() && _runs.back().bold == r.bold && _runs.back().italic == r.italic &&
            _runs.back().color == r.color) {
            _runs.back().text += r.text;
        } else {
            _runs.push_back(std::move(r));
        }
    }
    update_minimum_size();
    queue_redraw();
}

// Each call is parsed alone, so an open tag does not carry over: "[b]a" and then "b[/b]" gives a
// bold "a" followed by a plain "b[/b]".
void RichTextLabel::append_text(std::string_view markup) { _append_runs(RichTextMarkup::parse(markup)); }

void RichTextLabel::add_text(std::string_view plain) { _append_runs({RichTextRun{std::string(plain), false, false, std::nullopt}}); }

void RichTextLabel::clear() {
    _source.clear();
    _runs.clear();
    _bytes = 0;
    update_minimum_size();
    queue_redraw();
}

void RichTextLabel::set_fit_content(bool on) {
    _fit = on;
    update_minimum_size();
}

void RichTextLabel::set_autowrap(AutowrapMode mode) {
    _autowrap = mode;
    update_minimum_size();
    queue_redraw();
}

std::string RichTextLabel::parsed_text() const {
    std::string out;
    for (const RichTextRun& r : _runs) out += r.text;
    return out;
}

TextFont RichTextLabel::_font_for(const RichTextRun& run) const {
    const char* name = run.bold ? (run.italic ? "bold_italics_font" : "bold_font")
                                : (run.italic ? "italics_font" : "normal_font");
    return {get_theme_font(name), get_theme_font_size("normal_font_size")};
}

float RichTextLabel::_content_width() const { return size().x - get_theme_stylebox("normal")->minimum_size().x; }

std::vector<RichTextLabel::Line> RichTextLabel::_layout(float width) const {
    const bool wrap = _autowrap != AutowrapMode::OFF && width > 0.0f;
    const float lh = std::ceil(TextFont{get_theme_font("normal_font"), get_theme_font_size("normal_font_size")}
                                   .metrics()
                                   .line_height());
    const float gap = static_cast<float>(get_theme_constant("line_separation"));
    std::vector<Line> lines(1);
    float x = 0.0f;

    // A word is the run pieces between spaces; it is placed whole.
    struct Piece {
        std::size_t run;
        std::string text;
        float width;
    };
    // A word and the spaces before it wait here until the word's end is known, because it may span
    // runs with different fonts and still has to wrap as one.
    std::vector<Piece> word;
    float word_width = 0.0f;
    std::vector<Piece> spaces;
    float space_width = 0.0f;

    const auto place = [&](std::vector<Piece>& pieces) {
        for (Piece& p : pieces) {
            Line& line = lines.back();
            // Pieces are placed edge to edge, so one run's pieces on a line
            // join into one segment.
            if (!line.segments.empty() && line.segments.back().run == p.run) {
                line.segments.back().text += p.text;
            } else {
                line.segments.push_back({x, std::move(p.text), p.run});
            }
            x += p.width;
            line.width = x;
        }
        pieces.clear();
    };
    const auto new_line = [&] {
        lines.push_back({});
        lines.back().y = lines[lines.size() - 2].y + lh + gap;
        x = 0.0f;
    };
    const auto flush_word = [&] {
        // Returning early leaves the spaces waiting, so several in a row add up before the next
        // word.
        if (word.empty()) return;
        // The test for x > 0 keeps a word wider than the line from leaving an empty line above it.
        // With width 100, x at 60, a space of 5 and a word of 40, the sum 105 is too wide: the
        // space is dropped and the word starts the next line at 0.
        if (wrap && x > 0.0f && x + space_width + word_width > width) {
            spaces.clear();
            new_line();
        }
        place(spaces);
        place(word);
        space_width = word_width = 0.0f;
    };

    for (std::size_t r = 0; r < _runs.size(); ++r) {
        const std::string& t = _runs[r].text;
        const TextFont font = _font_for(_runs[r]);
        std::size_t pos = 0;
        while (pos < t.size()) {
            const std::size_t stop = t.find_first_of(" \n", pos);
            const std::size_t end = stop == std::string::npos ? t.size() : stop;
            if (end > pos) {
                std::string piece = t.substr(pos, end - pos);
                const float w = font.width(piece);
                word.push_back({r, std::move(piece), w});
                word_width += w;
            }
            if (stop == std::string::npos) break;
            if (t[stop] == ' ') {
                flush_word();
                const float w = font.width(" ");
                spaces.push_back({r, " ", w});
                space_width += w;
            } else {
                flush_word();
                // Spaces right before a line break are discarded, so they do not widen the line.
                spaces.clear();
                space_width = 0.0f;
                new_line();
            }
            pos = stop + 1;
        }
    }
    // The last word has no separator behind it to flush it; spaces that end the text are kept.
    flush_word();
    place(spaces);
    return lines;
}

float RichTextLabel::_height_of(const std::vector<Line>& lines) const {
    const float lh = std::ceil(TextFont{get_theme_font("normal_font"), get_theme_font_size("normal_font_size")}
                                   .metrics()
                                   .line_height());
    // _layout returns one line even without runs, so the runs are checked too. With a line height
    // of 20 and a separation of 4, three lines have their tops at 0, 24 and 48 and take 68.
    if (lines.empty() || _runs.empty()) return 0.0f;
    return lines.back().y + lh;
}

float RichTextLabel::content_height() const { return _height_of(layout_lines()); }

Vector2 RichTextLabel::_minimum_size() const {
    const Vector2 box = get_theme_stylebox("normal")->minimum_size();
    if (!_fit) return box;
    // Before the control has a width there is nothing to wrap at: -1 makes _layout keep the lines
    // whole, and the widest one then sets the minimum width.
    const float width = size().x > 0.0f ? _content_width() : -1.0f;
    const std::vector<Line> lines = _layout(width);
    Vector2 m{0.0f, _height_of(lines)};
    if (_autowrap == AutowrapMode::OFF || width <= 0.0f)
        for (const Line& l : lines) m.x = std::max(m.x, std::ceil(l.width));
    return m + box;
}

void RichTextLabel::_on_resized() {
    // Only a new width can change how the text wraps. Remembering it stops a resize in height
    // alone, such as one caused by the new minimum, from asking again.
    if (_fit && size().x != _laid_width) {
        _laid_width = size().x;
        update_minimum_size();
    }
}

void RichTextLabel::_draw(CanvasCommandList& canvas) {
    const StyleBoxRef box = get_theme_stylebox("normal");
    box->draw(canvas, {{}, size()});
    const Rect2 area = box->content_rect({{}, size()});
    const Color base = get_theme_color("default_color");
    for (const Line& line : _layout(area.size.x)) {
        for (const Segment& seg : line.segments) {
            const RichTextRun& run = _runs[seg.run];
            const TextFont font = _font_for(run);
            TextStyle style;
            style.size = font.size;
            style.color = run.color.value_or(base);
            const float ascent = font.metrics().ascent;
            if (seg.text.find_first_not_of(' ') == std::string::npos) continue;
            canvas.draw_text(font.font, {area.position.x + seg.x, area.position.y + line.y + ascent}, seg.text, style);
        }
    }
}

}  // namespace qel
