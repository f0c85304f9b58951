#pragma once
// A wendrel standing in a tower: the tower picture in front of it, its feet
// on the wendrel's feet, and behind it the outline, the tower's shape in the
// seat's colour with a one-pixel rim of that colour's low seven bits. The
// Sanctuary's picture is its flower set 16 px down on an 80 x 95 canvas, and
// its outline is the silhouette's square. Pictures are baked on the CPU and
// drawn with nearest sampling, so what is drawn is exactly these pixels.

#include <memory>
#include <string>

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "platform/image/Image.h"

namespace qel {

class SpriteNode;
class TextureRegistry;
class TowerShape;
struct Spell;

class WendrelTower : public Node2D {
public:
    static constexpr int SANCTUARY_ID = 91;
    static constexpr int SANCTUARY_W = 80;
    static constexpr int SANCTUARY_H = 95;
    static constexpr int SANCTUARY_DROP = 16;
    static constexpr int OUTLINE_PAD = 2;
    static constexpr int TOWER_Z = 1;
    static constexpr int OUTLINE_Z = 0;

    // The flower picture's pixels with alpha above 0, 16 px lower on 80 x 95.
    static Image sanctuary_composite(const Image& flower);
    // The outline's shape: the picture padded by 2 transparent pixels a side.
    static Image padded(const Image& picture);
    // The Sanctuary's outline shape: white where the silhouette is set, 2 px in.
    static Image silhouette_square(const TowerShape& shape);
    // The seat colour with each of red, green and blue ANDed with 127, opaque.
    static Color8 rim_of(Color8 seat);
    // Texels above half alpha take the seat colour, transparent texels beside
    // one (above, below, left, right) the rim colour, the rest stay clear.
    static Image outlined(const Image& shape, Color8 seat);
    // The tower picture a spell shows (the composite for the Sanctuary); empty when none.
    static std::shared_ptr<const Image> tower_picture(const Spell& spell);

    explicit WendrelTower(TextureRegistry& textures);
    ~WendrelTower() override;

    // Shows the spell's tower for a unit of size s in the seat's colour; hides
    // everything when the spell has no tower picture.
    void show_for(const Spell& spell, float s, Color8 seat);
    void hide_all();

    SpriteNode* tower() const { return _tower; }
    SpriteNode* outline() const { return _outline; }
    const Image& outline_pixels() const { return _outline_pixels; }
    const Image* tower_pixels() const { return _tower_pixels.get(); }

private:
    void _release();

    TextureRegistry& _textures;
    SpriteNode* _tower = nullptr;
    SpriteNode* _outline = nullptr;
    TextureHandle _tower_texture, _outline_texture;
    std::shared_ptr<const Image> _tower_pixels;
    Image _outline_pixels;
    // What is shown now.
    const Spell* _spell = nullptr;
    float _size = 0;
    Color8 _seat{};
};

}  // namespace qel
