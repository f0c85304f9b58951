#pragma once
// The pure parts of the minimap: its size for an arena, the terrain
// thumbnail and its software recolouring (the neutral and fire palettes in
// whole numbers, exactly), the sky's two colours, the dim disc colour and
// the camera rectangle.

#include <optional>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect2.h"
#include "platform/image/Color8.h"
#include "platform/image/Image.h"

namespace qel {

class MinimapPicture {
public:
    static constexpr float MAX_WIDTH = 300.0f;
    static constexpr float MAX_HEIGHT = 150.0f;
    static constexpr Color SKY_TOP{0.306f, 0.471f, 0.471f};
    static constexpr Color SKY_BOTTOM{0.722f, 0.855f, 0.855f};

    struct Palette {
        bool on = false;      // the terrain is drawn through a palette
        bool fire = false;    // the fire palette (else the neutral one)
        double amount = 1.0;  // the fire amount
        bool over_neutral = false;
    };

    // 300 wide when the arena is wider than 2:1, else 150 high.
    static Vector2 size_for(Vector2 arena);
    static Color8 recolour(Color8 in, const Palette& palette);
    // Bilinear to (whole width, whole height), at least 1 x 1, then recoloured.
    // Empty for an empty terrain.
    static Image thumbnail(const Image& terrain, Vector2 minimap_size, const Palette& palette);
    // A sky colour blended toward the fire mix by the fire amount.
    static Color fire_sky(Color c, double amount);
    // Each 8-bit channel with its top bit cleared.
    static Color dim(Color c);
    // The camera's view on the minimap, clamped into it.
    static Rect2 camera_rect(Vector2 camera, float zoom, Vector2 screen, Vector2 scale, Vector2 minimap);
    // On the map: not sinking nor sunk, 0 <= x <= width, y <= height.
    static bool on_map(Vector2 at, Vector2 arena, bool sinking, bool sunk);
};

}  // namespace qel
