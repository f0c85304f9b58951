/*
 * Loads pictures as textures on first request and remembers the outcome, failures included.
 */
#include "presentation/LookPictures.h"

#include <cstdint>
#include <map>

#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

TextureHandle LookPictures::texture(TextureRegistry& textures, const std::string& path) {
    static std::map<std::pair<std::uint64_t, std::string>, TextureHandle> cache;
    if (path.empty()) return {};
    // The registry's identity is part of the key because a handle belongs to the registry that
    // created it.
    const auto key = std::make_pair(textures.identity(), path);
    // A remembered failure is returned as it is; a valid handle its registry no longer knows falls
    // through and is loaded again.
    if (auto it = cache.find(key); it != cache.end() && (!it->second.valid() || textures.is_valid(it->second)))
        return it->second;
    TextureHandle t;
    const auto file = UserPaths::resolve(path);
    if (file.empty()) Log::warn("LOOKS ", "missing picture ", path);
    else {
        ImageLimits limits;
        limits.max_width = MAX_SIDE;
        limits.max_height = MAX_SIDE;
        Image img = ImageIO::load(file.string(), limits);
        if (!img.empty()) t = textures.create(img);
    }
    cache[key] = t;
    return t;
}

}  // namespace qel
