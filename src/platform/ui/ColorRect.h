#pragma once
// A rectangle of one colour. A shader material set on it (CanvasItem's
// material) draws it instead, the colour reaching the shader as the vertex
// colour.

#include "platform/ui/Control.h"

namespace qel {

class ColorRect : public Control {
public:
    explicit ColorRect(Color color = Color::white(), std::string name = "ColorRect")
        : Control(std::move(name)), _color(color) {}

    void set_color(Color c) {
        _color = c;
        queue_redraw();
    }
    Color color() const { return _color; }

    std::string_view theme_class() const override { return "ColorRect"; }

protected:
    void _draw(CanvasCommandList& canvas) override { canvas.draw_rect({{}, size()}, _color); }

private:
    Color _color;
};

}  // namespace qel
