#pragma once
// A bar filled left to right by its ratio: box "background" under box "fill"
// (type "ProgressBar"), with the percentage centred on it unless turned off
// ("font_color", "font", "font_size").

#include "platform/ui/Range.h"

namespace qel {

class ProgressBar : public Range {
public:
    explicit ProgressBar(std::string name = "ProgressBar");

    void set_show_percentage(bool on);
    bool show_percentage() const { return _show_percentage; }
    // "42%" for the current value (whole percent, rounded down).
    std::string percentage_text() const;
    // The rectangle the fill box is drawn in (empty at ratio 0).
    Rect2 fill_rect() const;

    std::string_view theme_class() const override { return "ProgressBar"; }

protected:
    Vector2 _minimum_size() const override;
    void _draw(CanvasCommandList& canvas) override;

private:
    bool _show_percentage = true;
};

}  // namespace qel
