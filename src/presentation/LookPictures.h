#pragma once
// The spell pictures the looks draw (shot sprites, puff and explosion
// sheets, minion pictures) as textures, one per content path for the
// process. A missing or unreadable picture gives an invalid handle, logged
// once, and is not retried.

#include <string>

#include "platform/gfx/GfxHandles.h"

namespace qel {

class TextureRegistry;

class LookPictures {
public:
    // Spell pictures are sheets of a few dozen frames at most.
    static constexpr int MAX_SIDE = 4096;
    static TextureHandle texture(TextureRegistry& textures, const std::string& content_path);
};

}  // namespace qel
