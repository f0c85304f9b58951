/*
 * Shows a tower picture as two stacked sprites, a glow and a tinted copy. show() asks _bake() for
 * the pair of textures that fits the path and the validity, then either hides both sprites or
 * gives them one common size and offset. Baked pairs stay in a map until the destructor releases
 * them, so switching between allowed and refused places reuses textures already made.
 */
#include "presentation/TowerPreview.h"

#include "core/TowerShape.h"
#include "platform/gfx/SpriteNode.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "presentation/TowerPreviewPictures.h"

namespace qel {

TowerPreview::TowerPreview(TextureRegistry& textures) : Node2D("TowerPreviewPicture"), _textures(textures) {
    _glow = make_child<SpriteNode>("TowerGlow");
    _preview = make_child<SpriteNode>("TowerPreview");
    _glow->set_z_index(GLOW_Z);
    _preview->set_z_index(PREVIEW_Z);
    for (SpriteNode* s : {_glow, _preview}) {
        s->set_filter(TextureFilter::NEAREST);
        s->set_centered(false);
        s->hide();
    }
}

TowerPreview::~TowerPreview() {
    // Entries left by a failed load hold default handles, which the valid() check skips.
    for (auto& [key, b] : _baked)
        for (TextureHandle t : {b.glow, b.preview})
            if (t.valid()) _textures.release(t);
}

const TowerPreview::Baked* TowerPreview::_bake(const std::string& path, bool valid) {
    const auto key = std::make_pair(path, valid);
    if (auto it = _baked.find(key); it != _baked.end()) return it->second.w > 0 ? &it->second : nullptr;
    Baked b;
    const auto file = UserPaths::resolve(path);
    ImageLimits limits;
    limits.max_width = TowerShape::MAX_SIZE;
    limits.max_height = TowerShape::MAX_SIZE;
    const Image pic = file.empty() ? Image() : ImageIO::load(file.string(), limits);
    if (pic.empty()) {
        Log::warn("LOOKS ", "no tower preview picture at ", path);
    } else {
        const Color8 tint = TowerPreviewPictures::tint_for(valid);
        b.glow = _textures.create(TowerPreviewPictures::glow(pic, tint));
        b.preview = _textures.create(TowerPreviewPictures::tinted(pic, tint));
        b.w = pic.width();
        b.h = pic.height();
    }
    // Stored after a failed load too: its w of 0 makes later calls return null without reading the
    // file or warning again. The returned pointer stays good as the map grows, since std::map does
    // not move its elements.
    Baked& slot = _baked[key];
    slot = b;
    return slot.w > 0 ? &slot : nullptr;
}

void TowerPreview::show(const std::string& picture_path, bool valid, float s, bool hidden) {
    const Baked* b = picture_path.empty() || hidden ? nullptr : _bake(picture_path, valid);
    if (!b) {
        _glow->hide();
        _preview->hide();
        return;
    }
    // A 48 x 80 picture on a unit of size 64 gets offset (-24, 32 - 80 = -48), so its bottom edge
    // lies at 32, half a unit below the origin.
    const Vector2 size{static_cast<float>(b->w), static_cast<float>(b->h)};
    // Standing on the feet, its top-left on a whole pixel.
    const Vector2 offset{static_cast<float>(-(b->w / 2)), s / 2 - b->h};
    _glow->set_texture(b->glow, size);
    _preview->set_texture(b->preview, size);
    for (SpriteNode* sp : {_glow, _preview}) {
        sp->set_offset(offset);
        sp->show();
    }
}

}  // namespace qel
