#pragma once
// Draws the style box "panel" and fits its children inside the box's content
// margins. Stops pointer events, like a panel.

#include "platform/ui/Container.h"

namespace qel {

class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string name = "PanelContainer");

    std::string_view theme_class() const override { return "PanelContainer"; }

protected:
    Vector2 _minimum_size() const override;
    void _sort_children() override;
    void _draw(CanvasCommandList& canvas) override;
};

}  // namespace qel
