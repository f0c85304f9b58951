#pragma once
// Packaged pictures and shaders the kit draws with, loaded on first use
// from the content root and kept for the process. A missing or broken file
// logs once and gives an empty picture and an invalid handle.

#include <string>
#include <string_view>

#include "platform/gfx/GfxHandles.h"
#include "platform/image/Image.h"

namespace qel {

class UiPictures {
public:
    // Pictures above this side are refused (the kit's pictures are small).
    static constexpr int MAX_SIDE = 4096;

    // The decoded picture, or an empty one.
    static const Image& image(std::string_view content_path);
    // A texture of the picture, or an invalid handle.
    static TextureHandle texture(std::string_view content_path);
    // A packaged canvas shader, or an invalid handle.
    static ShaderHandle shader(std::string_view content_path);
    // A texture made from pixels under a key of the caller's (a painted
    // picture kept for the process).
    static TextureHandle keyed(const std::string& key, const Image& image);
    static void reset();
};

}  // namespace qel
