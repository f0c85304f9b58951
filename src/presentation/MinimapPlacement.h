#pragma once
// Where the match puts its minimap for a HUD scale: anchored to the bottom
// right corner, 5 x scale pixels in from both edges; above scale 1 it is
// made terrain / 16 x scale, never smaller than it is.

#include "platform/gfx/Rect2.h"

namespace qel {

class MinimapPlacement {
public:
    static constexpr float INSET = 5.0f;
    static constexpr float DIVISOR = 16.0f;

    // The minimap's screen rectangle; the current size when the terrain is unknown.
    static Rect2 place(Vector2 screen, Vector2 current_size, Vector2 terrain, double scale);
};

}  // namespace qel
