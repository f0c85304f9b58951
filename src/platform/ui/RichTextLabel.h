#pragma once
// Text in runs of bold, italic and coloured text, wrapped at word spaces.
// Markup is read only where asked: set_text parses when bbcode is enabled
// (off by default) and append_text always; add_text appends plain text that
// is never read as markup, so text from elsewhere (chat, names) can be shown
// safely. With fit_content the minimum height is the height of the wrapped
// text at the current width. Words wider than a line overflow it.
//
// Theme ("RichTextLabel"): fonts "normal_font", "bold_font", "italics_font",
// "bold_italics_font"; size "normal_font_size"; colour "default_color";
// constant "line_separation"; box "normal".

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/RichTextMarkup.h"
#include "platform/ui/TextLayout.h"

namespace qel {

class RichTextLabel : public Control {
public:
    static constexpr std::size_t MAX_TEXT_BYTES = 1 << 20;

    struct Segment {
        float x = 0.0f;
        std::string text;
        std::size_t run = 0;  // index into runs()
    };
    struct Line {
        float y = 0.0f;  // top
        std::vector<Segment> segments;
        float width = 0.0f;
    };

    explicit RichTextLabel(std::string name = "RichTextLabel");

    void set_bbcode_enabled(bool on);
    bool bbcode_enabled() const { return _bbcode; }
    void set_text(std::string text);
    const std::string& text() const { return _source; }
    void append_text(std::string_view markup);
    void add_text(std::string_view plain);
    void clear();
    void set_fit_content(bool on);
    bool fit_content() const { return _fit; }
    void set_autowrap(AutowrapMode mode);

    const std::vector<RichTextRun>& runs() const { return _runs; }
    // The text without markup.
    std::string parsed_text() const;
    // The lines at the current width.
    std::vector<Line> layout_lines() const { return _layout(_content_width()); }
    int line_count() const { return static_cast<int>(layout_lines().size()); }
    float content_height() const;

    std::string_view theme_class() const override { return "RichTextLabel"; }

protected:
    Vector2 _minimum_size() const override;
    void _draw(CanvasCommandList& canvas) override;
    void _on_resized() override;

private:
    void _rebuild();
    void _append_runs(std::vector<RichTextRun> runs);
    TextFont _font_for(const RichTextRun& run) const;
    float _content_width() const;
    std::vector<Line> _layout(float width) const;
    float _height_of(const std::vector<Line>& lines) const;

    std::string _source;
    std::vector<RichTextRun> _runs;
    std::size_t _bytes = 0;
    bool _bbcode = false;
    bool _fit = false;
    AutowrapMode _autowrap = AutowrapMode::WORD;
    float _laid_width = -1.0f;
};

}  // namespace qel
