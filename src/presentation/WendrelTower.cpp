/*
 * Turns a spell's tower picture into two textures, the picture and a coloured outline behind it,
 * and keeps them until something else has to be shown. show_for drives the work: it takes the
 * picture from a cache shared by all instances, builds a shape with a clear margin from the
 * picture or the silhouette, colours that shape for the seat and uploads both results. The
 * textures belong to this node, so they go back to the registry before new ones are made and again
 * in the destructor. The static helpers work on plain images and touch no instance state.
 */
#include "presentation/WendrelTower.h"

#include <map>

#include "core/Spell.h"
#include "core/SpellLoader.h"
#include "core/TowerShape.h"
#include "platform/gfx/SpriteNode.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

Image WendrelTower::sanctuary_composite(const Image& flower) {
    Image out(SANCTUARY_W, SANCTUARY_H);
    for (int y = 0; y < flower.height(); ++y)
        for (int x = 0; x < flower.width(); ++x) {
            const Color8 c = flower.get_pixel(x, y);
            // Flower row 78 lands on row 94, the last one; rows from 79 down and columns from 80
            // on are dropped instead of being written outside the canvas.
            if (c.a > 0 && x < SANCTUARY_W && y + SANCTUARY_DROP < SANCTUARY_H) out.set_pixel(x, y + SANCTUARY_DROP, c);
        }
    return out;
}

Image WendrelTower::padded(const Image& picture) {
    Image out(picture.width() + 2 * OUTLINE_PAD, picture.height() + 2 * OUTLINE_PAD);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            out.set_pixel(x + OUTLINE_PAD, y + OUTLINE_PAD, picture.get_pixel(x, y));
    return out;
}

Image WendrelTower::silhouette_square(const TowerShape& shape) {
    // The canvas takes its side from shape.size while the loops follow the bitmap, so the bitmap
    // must be no larger than that size.
    Image out(shape.size + 2 * OUTLINE_PAD, shape.size + 2 * OUTLINE_PAD);
    for (int y = 0; y < shape.bitmap.height(); ++y)
        for (int x = 0; x < shape.bitmap.width(); ++x)
            if (shape.bitmap.get_bit(x, y)) out.set_pixel(x + OUTLINE_PAD, y + OUTLINE_PAD, {255, 255, 255, 255});
    return out;
}

// Clearing the top bit takes 128 off a bright channel and leaves a dark one alone: 200 becomes 72,
// 100 stays 100.
Color8 WendrelTower::rim_of(Color8 seat) {
    return {static_cast<uint8_t>(seat.r & 127), static_cast<uint8_t>(seat.g & 127), static_cast<uint8_t>(seat.b & 127),
            255};
}

Image WendrelTower::outlined(const Image& shape, Color8 seat) {
    Image out(shape.width(), shape.height());
    const Color8 body{seat.r, seat.g, seat.b, 255};
    const Color8 rim = rim_of(seat);
    // Above half alpha: 128 and up of 255.
    auto solid = [&](int x, int y) { return shape.in_bounds(x, y) && shape.get_pixel(x, y).a > 127; };
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x) {
            // Texels with alpha 1 to 127 match neither branch and stay clear. Neighbours outside
            // the image count as not solid, so the edge texels need no special case.
            if (solid(x, y)) out.set_pixel(x, y, body);
            else if (shape.get_pixel(x, y).a == 0 &&
                     (solid(x, y - 1) || solid(x, y + 1) || solid(x - 1, y) || solid(x + 1, y)))
                out.set_pixel(x, y, rim);
        }
    return out;
}

std::shared_ptr<const Image> WendrelTower::tower_picture(const Spell& spell) {
    static std::map<std::string, std::shared_ptr<const Image>> cache;
    if (!spell.tower_sprite) return nullptr;
    const bool sanctuary = spell.spell_id == SANCTUARY_ID;
    // The Sanctuary's composite gets a key of its own, so it can't be mixed up with the plain
    // picture from the same path.
    const std::string key = spell.tower_sprite.path + (sanctuary ? "#sanctuary" : "");
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const Image> pic;
    const auto file = UserPaths::resolve(spell.tower_sprite.path);
    ImageLimits limits;
    limits.max_width = TowerShape::MAX_SIZE;
    limits.max_height = TowerShape::MAX_SIZE;
    Image img = file.empty() ? Image() : ImageIO::load(file.string(), limits);
    if (img.empty()) Log::warn("LOOKS ", "no tower picture at ", spell.tower_sprite.path);
    else pic = std::make_shared<const Image>(sanctuary ? sanctuary_composite(img) : std::move(img));
    // A failed load is stored too, as null, so a missing picture is looked up and warned about
    // once and not on each call.
    cache.emplace(key, pic);
    return pic;
}

WendrelTower::WendrelTower(TextureRegistry& textures) : Node2D("WendrelTower"), _textures(textures) {
    _outline = make_child<SpriteNode>("TowerOutline");
    _tower = make_child<SpriteNode>("TowerSprite");
    // Placed by their whole-pixel top-left corner: an odd width centred would
    // fall between screen pixels.
    for (SpriteNode* s : {_outline, _tower}) {
        s->set_filter(TextureFilter::NEAREST);
        s->set_centered(false);
        s->hide();
    }
    _outline->set_z_index(OUTLINE_Z);
    _tower->set_z_index(TOWER_Z);
}

WendrelTower::~WendrelTower() { _release(); }

void WendrelTower::_release() {
    for (TextureHandle* t : {&_tower_texture, &_outline_texture})
        if (t->valid()) {
            // The handle is cleared after its release, so a second call releases nothing twice and
            // valid() tells whether a texture is held.
            _textures.release(*t);
            *t = {};
        }
}

// Only hides the sprites. The textures stay, so showing the same tower again takes the short path
// in show_for.
void WendrelTower::hide_all() {
    _tower->hide();
    _outline->hide();
}

void WendrelTower::show_for(const Spell& spell, float s, Color8 seat) {
    // The spell is compared by address, not by content. A tower whose texture is not valid never
    // takes this path and is built again on each call.
    if (&spell == _spell && s == _size && seat == _seat && _tower_texture.valid()) {
        _tower->show();
        _outline->set_visible(_outline_texture.valid());
        return;
    }
    // Both handles are empty from here on, so if no outline is made below, the last line hides the
    // outline sprite and no old one lingers.
    _release();
    _spell = &spell;
    _size = s;
    _seat = seat;
    _tower_pixels = tower_picture(spell);
    if (!_tower_pixels) {
        hide_all();
        return;
    }
    const Image& pic = *_tower_pixels;
    _tower_texture = _textures.create(pic);
    _tower->set_texture(_tower_texture, Vector2{static_cast<float>(pic.width()), static_cast<float>(pic.height())});
    // The bottom edge sits at s / 2. With s = 16 and a 33 x 40 picture the top-left corner is
    // (-16, -32), and the last row ends at 8.
    _tower->set_offset({static_cast<float>(-(pic.width() / 2)), s / 2 - pic.height()});
    _tower->set_visible(_tower_texture.valid());

    Image shape;
    if (spell.spell_id == SANCTUARY_ID) {
        const ContentDir* content = SpellLoader::content();
        const TowerShapePtr sil = content ? TowerShape::for_spell(&spell, *content) : nullptr;
        if (sil && sil->size > 0) shape = silhouette_square(*sil);
    } else {
        shape = padded(pic);
    }
    _outline_pixels = shape.empty() ? Image() : outlined(shape, seat);
    if (!_outline_pixels.empty()) {
        _outline_texture = _textures.create(_outline_pixels);
        _outline->set_texture(_outline_texture, Vector2{static_cast<float>(_outline_pixels.width()),
                                                        static_cast<float>(_outline_pixels.height())});
        // The padding keeps the columns aligned with the tower: a picture 33 wide becomes 37,
        // starts at -18, and its 2 clear columns bring the shape back to -16.
        _outline->set_offset({static_cast<float>(-(_outline_pixels.width() / 2)), s / 2 - _outline_pixels.height()});
    }
    _outline->set_visible(_outline_texture.valid());
}

}  // namespace qel
