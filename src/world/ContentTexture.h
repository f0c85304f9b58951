#pragma once
// A texture of a picture from the content folder, for drawing only: bounded
// in bytes and size, and an invalid handle (with one logged line) when the
// picture is missing or unreadable, so callers simply draw nothing.

#include <cstddef>
#include <string>

#include "platform/gfx/GfxHandles.h"

namespace qel {

class ContentTexture {
public:
    static constexpr std::size_t MAX_BYTES = 1u << 20;
    static constexpr int MAX_SIDE = 1024;

    static TextureHandle load(const std::string& path, const char* who);
};

}  // namespace qel
