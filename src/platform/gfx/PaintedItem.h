#pragma once
// A canvas item whose drawing is a painter its owner hands it: lets one node
// draw on several layers (above and below its children) without a class per layer.

#include <functional>
#include <string>
#include <utility>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/CanvasItem.h"

namespace qel {

class PaintedItem : public CanvasItem {
public:
    using Painter = std::function<void(CanvasCommandList&)>;
    PaintedItem(std::string name, Painter paint) : CanvasItem(std::move(name)), _paint(std::move(paint)) {}

protected:
    void on_draw(CanvasCommandList& c) override { _paint(c); }

private:
    Painter _paint;
};

}  // namespace qel
