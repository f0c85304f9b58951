/*
 * Reads a picture's bytes through the content folder, decodes them and uploads the result to the
 * shared texture registry. Any failure on the way falls through to one warning and an empty
 * handle.
 */
#include "world/ContentTexture.h"

#include <span>

#include "core/ContentDir.h"
#include "core/SpellLoader.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"

namespace qel {

TextureHandle ContentTexture::load(const std::string& path, const char* who) {
    const ContentDir* content = SpellLoader::content();
    // Without a content folder this is nullopt, which takes the same path as a failed read.
    const auto bytes = content ? content->read(path, MAX_BYTES) : std::nullopt;
    if (bytes) {
        const Image img =
            ImageIO::decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        if (!img.empty() && img.width() <= MAX_SIDE && img.height() <= MAX_SIDE)
            return TextureRegistry::shared().create(img);
    }
    Log::warn(who, " picture ", path, " missing or unreadable; it is not drawn");
    return {};
}

}  // namespace qel
