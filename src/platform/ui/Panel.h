#pragma once
// A plain control that draws the box "panel" (type "Panel") over its
// rectangle; its children keep their anchors.

#include "platform/ui/Control.h"

namespace qel {

class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}

    std::string_view theme_class() const override { return "Panel"; }

protected:
    void _draw(CanvasCommandList& canvas) override { get_theme_stylebox("panel")->draw(canvas, {{}, size()}); }
};

}  // namespace qel
