#pragma once
// A push button with a text. Theme items ("Button"): boxes "normal",
// "hover", "pressed", "hover_pressed" (falls back to "pressed"), "disabled"
// and "focus" (drawn over the others while focused); colours "font_color",
// "font_hover_color", "font_pressed_color", "font_hover_pressed_color",
// "font_focus_color", "font_disabled_color", "font_outline_color"; constant
// "outline_size"; font "font", size "font_size". A flat button draws no box
// but the focus box.

#include "platform/ui/BaseButton.h"
#include "platform/ui/TextLayout.h"

namespace qel {

class Button : public BaseButton {
public:
    explicit Button(std::string text = {}, std::string name = "Button");

    void set_text(std::string text);
    const std::string& text() const { return _text; }
    void set_flat(bool flat);
    bool is_flat() const { return _flat; }
    void set_text_alignment(HAlign a);
    HAlign text_alignment() const { return _align; }
    // CLIP or ELLIPSIS also lets the button be narrower than its text.
    void set_text_overrun(OverrunBehavior mode);

    // The box and colour names the current state draws with.
    const char* state_box_name() const;
    const char* state_color_name() const;

    std::string_view theme_class() const override { return "Button"; }

protected:
    Vector2 _minimum_size() const override;
    void _draw(CanvasCommandList& canvas) override;
    // Room kept free at the right of the text (the option button's arrow).
    virtual float _extra_right() const { return 0.0f; }
    TextFont _font() const { return {get_theme_font("font"), get_theme_font_size("font_size")}; }
    StyleBoxRef _state_box() const;

private:
    std::string _text;
    bool _flat = false;
    HAlign _align = HAlign::CENTER;
    OverrunBehavior _overrun = OverrunBehavior::NONE;
};

}  // namespace qel
