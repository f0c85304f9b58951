#pragma once
// Falling shots that meet land and units with the shape of their own
// picture: the rim pixels and every fourth pixel of every fourth row, as
// offsets from the picture's centre; a contact is the mean of the points
// that meet solid land or a near unit's body.

#include <vector>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Vec2.h"

namespace qel {

class Combat;
class Image;
class PixelTerrain;

class PictureContact {
public:
    static constexpr int INTERIOR_STRIDE = 4;
    static constexpr double NEAR_MARGIN = 92.0;

    static std::vector<Vec2i> silhouette(const Image& picture);

    struct Hit {
        bool hit = false;
        Point2 at;
        UnitRef unit;
    };
    static Hit test(const std::vector<Vec2i>& offsets, const PixelTerrain* t, Combat* game, Point2 at,
                    const UnitRef& skip);
    // Beyond 640 px of either side or below the arena (1920 x 960 without terrain).
    static bool out_of_arena(const PixelTerrain* t, Point2 p);
};

}  // namespace qel
