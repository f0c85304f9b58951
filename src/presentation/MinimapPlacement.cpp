/*
 * Computes the minimap's rectangle from the screen's far corner, with a non-finite scale counting
 * as 0.
 */
#include "presentation/MinimapPlacement.h"

#include <algorithm>
#include <cmath>

namespace qel {

Rect2 MinimapPlacement::place(Vector2 screen, Vector2 current_size, Vector2 terrain, double scale) {
    const float s = std::isfinite(scale) ? static_cast<float>(std::clamp(scale, 0.0, 4.0)) : 0.0f;
    Vector2 size = current_size;
    // With terrain 1920 x 960, scale 2 and a current 200 x 100, the size becomes 240 x 120.
    if (s > 1.0f && terrain.x > 0 && terrain.y > 0) {
        size.x = std::max(size.x, std::floor(terrain.x / DIVISOR * s));
        size.y = std::max(size.y, std::floor(terrain.y / DIVISOR * s));
    }
    const float inset = INSET * s;
    return Rect2{screen.x - inset - size.x, screen.y - inset - size.y, size.x, size.y};
}

}  // namespace qel
