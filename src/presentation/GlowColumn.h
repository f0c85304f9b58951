#pragma once
// A soft glow drawn with the glow kit's additive material: one disc at the
// column's own place, or, with a top, discs of one radius and brightness
// every `spacing` px from world height `top` down to it. A brightness of 1 or
// less draws nothing (the disc would not show).
#include <optional>

#include "platform/gfx/Node2D.h"

namespace qel {

class GlowColumn : public Node2D {
public:
    // More discs than this are not drawn (a column far taller than any arena).
    static constexpr int MAX_DISCS = 1024;

    GlowColumn();

    std::optional<float> top;
    float spacing = 16.0f;
    float radius = 32.0f;
    float intensity = 0.0f;

protected:
    void on_draw(CanvasCommandList& canvas) override;
};

}  // namespace qel
