#pragma once
// A style box that draws nothing: margins only.

#include "platform/ui/StyleBox.h"

namespace qel {

class StyleBoxEmpty : public StyleBox {
public:
    void draw(CanvasCommandList&, Rect2) const override {}
};

}  // namespace qel
