/*
 * Resolves content paths to textures through a map that remembers failures as well as successes,
 * and gives the valid handles back on destruction, so the registry must outlive this object.
 */
#include "presentation/OwnedPictures.h"

#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

OwnedPictures::~OwnedPictures() {
    for (auto& [path, t] : _loaded)
        if (t.valid()) _textures.release(t);
}

TextureHandle OwnedPictures::get(const std::string& content_path) {
    if (content_path.empty()) return {};
    if (auto it = _loaded.find(content_path); it != _loaded.end()) return it->second;
    TextureHandle t;
    const auto file = UserPaths::resolve(content_path);
    ImageLimits limits;
    limits.max_width = MAX_SIDE;
    limits.max_height = MAX_SIDE;
    // A path that resolves to nothing skips the loader and ends in the same warning as a file that
    // gives no image.
    const Image img = file.empty() ? Image() : ImageIO::load(file.string(), limits);
    if (img.empty()) Log::warn("LOOKS ", "missing picture ", content_path);
    else t = _textures.create(img);
    _loaded.emplace(content_path, t);
    return t;
}

}  // namespace qel
