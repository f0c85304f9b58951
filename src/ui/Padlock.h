#pragma once
// The lock glyph in the lower right corner of a locked piece cell: a gold
// shackle and body outlined in black, with a dark keyhole. Ignores the mouse.

#include "platform/ui/Control.h"

namespace qel {

class Padlock : public Control {
public:
    static constexpr Color GOLD{0.93f, 0.8f, 0.42f};
    static constexpr Color KEYHOLE{0.25f, 0.18f, 0.05f};

    Padlock();
    // The lock's side: the smaller of width and height, times 0.34.
    float side() const;
    // The lock's top-left corner.
    Vector2 corner() const;

    std::string_view theme_class() const override { return "Padlock"; }

protected:
    void _draw(CanvasCommandList& canvas) override;
    void _on_resized() override { queue_redraw(); }
};

}  // namespace qel
