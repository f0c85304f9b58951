#pragma once
// The band every menu screen stands in: centred across the container, as
// wide as the room less the kit's margins but never wider than its bound,
// so a screen reads as one column or panel at every window size instead of
// stretching across a wide window or hugging its left edge. Children fill
// the band's height unless their vertical size flags centre them.

#include "platform/ui/Container.h"

namespace qel {

class MenuColumn : public Container {
public:
    explicit MenuColumn(float max_width, std::string name = "MenuColumn");

    void set_max_width(float width);
    float max_width() const { return _max_width; }
    // Kept free on every side of the band (the kit's MARGIN by default).
    void set_margin(float margin);
    float margin() const { return _margin; }
    // The band's rectangle in the container's space for its current size.
    Rect2 band() const;

protected:
    Vector2 _minimum_size() const override;
    void _sort_children() override;

private:
    float _max_width;
    float _margin;
};

}  // namespace qel
