#pragma once
// The pixel-exact silhouette of a tower, or of a unit drawn as a picture: a
// square one-bit picture of the opaque pixels, with the sparse sample points
// that contact tests walk and the lowest set pixel of every column for the
// support test. Built once per picture and shared; never changed afterwards.
//
// Contact tests walk `points` (the rim plus one interior pixel in sixteen),
// never the whole bitmap: two shapes can only overlap where a rim pixel of
// one lies inside the other, and the interior grid catches a small body that
// sits wholly inside a big one.

#include <memory>
#include <vector>

#include "core/Vec2.h"
#include "platform/image/Bitmap.h"
#include "platform/image/Image.h"

namespace qel {

class ContentDir;
struct Spell;
class TowerShape;
using TowerShapePtr = std::shared_ptr<const TowerShape>;

class TowerShape {
public:
    // The Sanctuary tower stands on a pedestal that its picture lacks.
    static constexpr int SANCTUARY_ID = 91;
    static constexpr int INTERIOR_STRIDE = 4;
    // Tower pictures larger than this are refused (content is far smaller).
    static constexpr int MAX_SIZE = 4096;

    // The silhouette of the spell's tower picture, read from content; null
    // when there is no spell, no tower picture or it cannot be read.
    static TowerShapePtr for_spell(const Spell* spell, const ContentDir& content);
    // The same from a picture already loaded (null for an empty picture).
    static TowerShapePtr for_spell_picture(const Spell* spell, const Image& picture);
    // Any picture, standing on the bottom edge of its square; null for an
    // empty picture.
    static TowerShapePtr for_texture(const Image& picture);

    int size = 0;
    Bitmap bitmap;
    std::vector<Vec2i> points;
    std::vector<Vec2i> bottom;

    bool contains_local(Vec2 p) const;
    bool contains_local(double x, double y) const;
    // Top-left corner of the square standing on a feet point: centred on the
    // floored feet column (one pixel left of centre for odd sizes), its
    // bottom row one pixel above the feet row.
    Vec2 origin(Vec2 feet) const;
    // The same in binary64, for the mover, which keeps its position in reals.
    void origin(double feet_x, double feet_y, double& ox, double& oy) const;
    // Outlines of the set region, simplified within 1 px.
    std::vector<Bitmap::Polygon> polygons() const;

private:
    explicit TowerShape(int side);
    void _set(int x, int y);
    void _sample();
    static bool _warn_if_blank(const TowerShape& shape, const char* what);
};

}  // namespace qel
