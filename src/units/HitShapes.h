#pragma once
// The wendrel's hit shapes as plain data, for the deterministic overlap tests
// of shots and blasts: the terrain-contact circle, the default rectangle, and
// while it stands in a tower with a silhouette the silhouette's outlines in
// place of the default shapes. Offsets are relative to the unit's centre.

#include <vector>

#include "core/Vec2.h"
#include "platform/image/Bitmap.h"

namespace qel {

struct HitShapes {
    double circle_radius = 16.5;
    Vec2 rect_size{32.0f, 32.0f};
    Vec2 rect_centre{0.0f, 0.0f};
    // Off while silhouette polygons stand in for it.
    bool default_enabled = true;
    std::vector<Bitmap::Polygon> polygons;
    // Top-left corner of the silhouette the polygons are drawn in.
    Vec2 polygon_origin;

    bool operator==(const HitShapes&) const = default;
};

}  // namespace qel
