#pragma once
// A text link: a button drawn as its text alone, underlined always, on hover
// or never. Colours as Button's, from type "LinkButton"; constant
// "underline_spacing" (below the baseline).

#include "platform/ui/BaseButton.h"
#include "platform/ui/TextLayout.h"

namespace qel {

enum class UnderlineMode { ALWAYS = 0, ON_HOVER = 1, NEVER = 2 };

class LinkButton : public BaseButton {
public:
    explicit LinkButton(std::string text = {}, std::string name = "LinkButton");

    void set_text(std::string text);
    const std::string& text() const { return _text; }
    void set_underline_mode(UnderlineMode m);
    UnderlineMode underline_mode() const { return _underline; }
    bool underline_shown() const;

    std::string_view theme_class() const override { return "LinkButton"; }

protected:
    Vector2 _minimum_size() const override;
    void _draw(CanvasCommandList& canvas) override;

private:
    TextFont _font() const { return {get_theme_font("font"), get_theme_font_size("font_size")}; }
    std::string _text;
    UnderlineMode _underline = UnderlineMode::ON_HOVER;
};

}  // namespace qel
