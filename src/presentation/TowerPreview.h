#pragma once
// The picture of a tower being placed, standing on the wendrel's feet: a glow
// behind it (the glow colour at the mean alpha of the 7 x 7 texels around
// each texel) and the picture itself mixed half-way with the tint, green
// while the place is allowed and red otherwise (TowerPreviewPictures). Hidden
// while this machine must not see the turn's picks. Drawn nearest.

#include <map>
#include <string>

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "platform/image/Image.h"

namespace qel {

class SpriteNode;
class TextureRegistry;

class TowerPreview : public Node2D {
public:
    static constexpr int GLOW_Z = 9;
    static constexpr int PREVIEW_Z = 10;

    explicit TowerPreview(TextureRegistry& textures);
    ~TowerPreview() override;

    // Shows `picture_path` for a unit of size s; hides without a path or while private.
    void show(const std::string& picture_path, bool valid, float s, bool hidden);
    SpriteNode* glow() const { return _glow; }
    SpriteNode* preview() const { return _preview; }

private:
    struct Baked {
        TextureHandle glow, preview;
        int w = 0, h = 0;
    };
    const Baked* _bake(const std::string& path, bool valid);

    TextureRegistry& _textures;
    SpriteNode* _glow = nullptr;
    SpriteNode* _preview = nullptr;
    std::map<std::pair<std::string, bool>, Baked> _baked;
};

}  // namespace qel
