#pragma once
// A box a control draws behind its content: it fills a rectangle and says how
// far the content keeps from each edge. Style boxes are shared values
// (std::shared_ptr) held by themes and overrides; drawing never changes them.

#include <array>
#include <memory>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/Rect2.h"
#include "platform/ui/UiTypes.h"

namespace qel {

class StyleBox {
public:
    virtual ~StyleBox() = default;

    // A margin below 0 means "the kind's own default" (the border widths of a
    // flat box, the slice margins of a texture box, 0 otherwise).
    void set_content_margin(Side side, float margin) { _content[side_index(side)] = margin; }
    void set_content_margin_all(float margin) { _content.fill(margin); }
    void set_content_margins(float left, float top, float right, float bottom) {
        _content = {left, top, right, bottom};
    }
    float content_margin(Side side) const;

    // The space the margins take: what a control needs before any content.
    virtual Vector2 minimum_size() const;
    Rect2 content_rect(Rect2 rect) const;

    virtual void draw(CanvasCommandList& canvas, Rect2 rect) const = 0;

protected:
    virtual float _default_margin(Side side) const {
        (void)side;
        return 0.0f;
    }

private:
    std::array<float, 4> _content{-1.0f, -1.0f, -1.0f, -1.0f};
};

using StyleBoxRef = std::shared_ptr<const StyleBox>;

}  // namespace qel
