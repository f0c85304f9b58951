#pragma once
// A style box that draws one line across the middle of its rectangle
// (separators): horizontal unless vertical, reaching `grow_begin` and
// `grow_end` past the ends.

#include "platform/ui/StyleBox.h"

namespace qel {

class StyleBoxLine : public StyleBox {
public:
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    float thickness = 1.0f;
    bool vertical = false;
    float grow_begin = 1.0f;
    float grow_end = 1.0f;

    Vector2 minimum_size() const override;
    void draw(CanvasCommandList& canvas, Rect2 rect) const override;
};

}  // namespace qel
