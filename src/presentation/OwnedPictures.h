#pragma once
// Content pictures as textures, loaded on first use and owned by one look:
// released with it, so a look never shows a texture of a registry or a
// content folder it does not belong to. A missing or unreadable picture
// gives an invalid handle, logged once, and is not retried.

#include <map>
#include <string>

#include "platform/gfx/GfxHandles.h"

namespace qel {

class TextureRegistry;

class OwnedPictures {
public:
    static constexpr int MAX_SIDE = 4096;

    explicit OwnedPictures(TextureRegistry& textures) : _textures(textures) {}
    ~OwnedPictures();
    OwnedPictures(const OwnedPictures&) = delete;
    OwnedPictures& operator=(const OwnedPictures&) = delete;

    TextureHandle get(const std::string& content_path);
    TextureRegistry& textures() const { return _textures; }

private:
    TextureRegistry& _textures;
    std::map<std::string, TextureHandle> _loaded;
};

}  // namespace qel
