#pragma once
// One or more lines of plain text. Theme items ("Label"): font "font", size
// "font_size", colours "font_color", "font_outline_color",
// "font_shadow_color", constants "outline_size", "shadow_offset_x",
// "shadow_offset_y", "line_spacing", box "normal".
//
// Minimum size: without wrapping and overrun, the widest line by the line
// count; with an overrun behaviour the width drops to nothing (ellipsis: the
// width of "…"); with wrapping the width is free and the height is that of
// the lines at the current width. Labels ignore the pointer by default.

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/TextLayout.h"

namespace qel {

class Label : public Control {
public:
    explicit Label(std::string text = {}, std::string name = "Label");

    void set_text(std::string text);
    const std::string& text() const { return _text; }
    // The text as shown (upper-cased when asked).
    std::string displayed_text() const;
    void set_uppercase(bool on);
    bool uppercase() const { return _uppercase; }
    void set_autowrap(AutowrapMode mode);
    AutowrapMode autowrap() const { return _autowrap; }
    void set_overrun(OverrunBehavior mode);
    OverrunBehavior overrun() const { return _overrun; }
    void set_horizontal_alignment(HAlign a);
    void set_vertical_alignment(VAlign a);
    HAlign horizontal_alignment() const { return _halign; }
    VAlign vertical_alignment() const { return _valign; }

    // The lines as drawn at the current size (wrapped and cut).
    std::vector<std::string> visible_lines() const;
    int line_count() const { return static_cast<int>(visible_lines().size()); }
    float line_height() const;

    std::string_view theme_class() const override { return "Label"; }

protected:
    Vector2 _minimum_size() const override;
    void _draw(CanvasCommandList& canvas) override;
    void _on_resized() override;

private:
    TextFont _font() const;
    std::vector<std::string> _wrapped(float width) const;

    std::string _text;
    bool _uppercase = false;
    AutowrapMode _autowrap = AutowrapMode::OFF;
    OverrunBehavior _overrun = OverrunBehavior::NONE;
    HAlign _halign = HAlign::LEFT;
    VAlign _valign = VAlign::TOP;
    float _wrapped_width = -1.0f;
};

}  // namespace qel
