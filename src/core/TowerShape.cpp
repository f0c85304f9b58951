/*
 * Turns a picture into a square bitmap of solid pixels, which answers hit tests, and into lists of
 * sample points. for_spell() reads and decodes the tower's picture and passes it to
 * for_spell_picture(); for_texture() takes a picture without a spell. Both builders set the bits
 * first and call _sample() after that, because the point lists are taken from the finished bitmap.
 */
#include "core/TowerShape.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/ContentDir.h"
#include "core/DetMath.h"
#include "core/Spell.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

constexpr size_t MAX_PICTURE_BYTES = size_t{64} << 20;

}  // namespace

TowerShape::TowerShape(int side) : size(side), bitmap(side, side) {}

void TowerShape::_set(int x, int y) {
    // for_spell_picture() relies on this cut: an ordinary tower picture 40 wide and 20 high gives
    // side 20 and left -10, so 10 columns fall away on each side.
    if (x < 0 || y < 0 || x >= size || y >= size) return;
    bitmap.set_bit(x, y, true);
}

bool TowerShape::contains_local(double x, double y) const {
    // Floor before the cast: -0.5 becomes -1 and is outside, where a plain cast would make it
    // column 0.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    if (fx < 0.0 || fy < 0.0 || fx >= size || fy >= size) return false;
    return bitmap.get_bit(static_cast<int>(fx), static_cast<int>(fy));
}

bool TowerShape::contains_local(Vec2 p) const { return contains_local(double{p.x}, double{p.y}); }

void TowerShape::origin(double feet_x, double feet_y, double& ox, double& oy) const {
    // The feet stand at the bottom centre. With size 33 and feet at (100.7, 50.5) the origin is
    // (100 - 16, 50.5 - 33) = (84, 17.5): x snaps to a whole pixel, y keeps its fraction.
    ox = std::floor(feet_x) - static_cast<double>(size / 2);
    oy = feet_y - static_cast<double>(size);
}

Vec2 TowerShape::origin(Vec2 feet) const {
    double ox = 0.0, oy = 0.0;
    origin(double{feet.x}, double{feet.y}, ox, oy);
    return DetMath::make(ox, oy);
}

std::vector<Bitmap::Polygon> TowerShape::polygons() const {
    return bitmap.to_polygons({0, 0, size, size}, 1.0f);
}

void TowerShape::_sample() {
    points.clear();
    bottom.clear();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!bitmap.get_bit(x, y)) continue;
            const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            // border is tested first so that no neighbour outside the bitmap is read.
            const bool rim = border || !bitmap.get_bit(x - 1, y) || !bitmap.get_bit(x + 1, y) ||
                             !bitmap.get_bit(x, y - 1) || !bitmap.get_bit(x, y + 1);
            if (rim || (x % INTERIOR_STRIDE == 0 && y % INTERIOR_STRIDE == 0)) points.emplace_back(x, y);
        }
    }
    for (int x = 0; x < size; ++x) {
        for (int y = size - 1; y >= 0; --y) {
            if (bitmap.get_bit(x, y)) {
                bottom.emplace_back(x, y);
                break;
            }
        }
    }
}

bool TowerShape::_warn_if_blank(const TowerShape& shape, const char* what) {
    // A shape with a solid pixel has at least one rim pixel, so no points after _sample() means
    // that no bit was set.
    if (!shape.points.empty()) return false;
    Log::warn("TowerShape: ", what, " has no opaque pixel; nothing will touch this shape");
    return true;
}

TowerShapePtr TowerShape::for_texture(const Image& picture) {
    const int w = picture.width(), h = picture.height();
    if (picture.empty()) return nullptr;
    const int side = std::max(w, h);
    if (side > MAX_SIZE) {
        Log::warn("TowerShape: picture of ", w, " x ", h, " is too large for a body");
        return nullptr;
    }
    std::shared_ptr<TowerShape> shape(new TowerShape(side));
    // Centred across and resting on the bottom row: 30 x 10 gives side 30, left 0 and top 20.
    const int left = side / 2 - w / 2;
    const int top = side - h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.get_pixel(x, y).a > 0) shape->_set(left + x, top + y);
    shape->_sample();
    _warn_if_blank(*shape, "picture");
    return shape;
}

TowerShapePtr TowerShape::for_spell_picture(const Spell* spell, const Image& picture) {
    if (spell == nullptr || picture.empty()) return nullptr;
    const int w = picture.width(), h = picture.height();
    const bool pedestal = spell->spell_id == SANCTUARY_ID;
    int side = h;
    int top = 0;
    if (pedestal) {
        const int composite = h == 80 ? 95 : h + 15;
        // For a picture 80 high this is 80 + 95 - 16 = 159, with the picture starting at row 80.
        side = 80 + composite - 16;
        top = 80;
    }
    if (side < 1 || side > MAX_SIZE) {
        Log::warn("TowerShape: tower picture of ", w, " x ", h, " is too large for a body");
        return nullptr;
    }
    std::shared_ptr<TowerShape> shape(new TowerShape(side));
    const int left = side / 2 - w / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.get_pixel(x, y).a > 0) shape->_set(left + x, top + y);
    if (pedestal) {
        // A disc of radius 16 around the picture's top row, so its upper half rises above the
        // picture. The loops only bound it: with side 159 they run over columns 63 to 95.
        const Vec2i centre{side / 2, 80};
        for (int y = 64; y <= 96; ++y)
            for (int x = side / 2 - 16; x <= side / 2 + 16; ++x)
                if (DetMath::dist(Vec2i{x, y}, centre) <= 16.0) shape->_set(x, y);
    }
    shape->_sample();
    _warn_if_blank(*shape, "tower picture");
    return shape;
}

// Null without a log line when the spell names no tower picture; one that cannot be read or
// decoded is logged.
TowerShapePtr TowerShape::for_spell(const Spell* spell, const ContentDir& content) {
    if (spell == nullptr || spell->tower_sprite.empty()) return nullptr;
    const auto bytes = content.read(spell->tower_sprite.path, MAX_PICTURE_BYTES);
    if (!bytes) {
        Log::warn("TowerShape: cannot read tower picture ", spell->tower_sprite.path);
        return nullptr;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    const Image picture = ImageIO::decode(std::span<const uint8_t>(data, bytes->size()));
    if (picture.empty()) {
        Log::warn("TowerShape: tower picture ", spell->tower_sprite.path, " is not a picture");
        return nullptr;
    }
    return for_spell_picture(spell, picture);
}

}  // namespace qel
