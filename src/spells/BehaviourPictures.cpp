/*
 * Looks a picture up by path in a table kept for the process and, on a miss, reads it from the
 * content, decodes it and makes a texture of it. Only valid textures enter the table, so a path
 * that failed is read again at the next call, while a second set of paths keeps its warning to
 * one.
 */
#include "spells/BehaviourPictures.h"

#include <map>
#include <set>
#include <span>
#include <string>

#include "core/ContentDir.h"
#include "core/SpellLoader.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

constexpr size_t MAX_BYTES = 4 * 1024 * 1024;
constexpr int MAX_SIDE = 2048;

}  // namespace

TextureHandle BehaviourPictures::texture(std::string_view path) {
    static std::map<std::string, TextureHandle, std::less<>> made;
    if (auto it = made.find(path); it != made.end()) return it->second;
    TextureHandle tex{};
    const ContentDir* content = SpellLoader::content();
    const auto bytes = content ? content->read(path, MAX_BYTES) : std::nullopt;
    if (bytes) {
        ImageLimits limits;
        const Image img = ImageIO::decode(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), limits);
        // A side of exactly 2048 still passes; 2049 leaves the handle invalid, and the path ends
        // in the warning below.
        if (!img.empty() && img.width() <= MAX_SIDE && img.height() <= MAX_SIDE)
            tex = TextureRegistry::shared().create(img);
    }
    if (tex.valid()) {
        made.emplace(std::string(path), tex);
        return tex;
    }
    static std::set<std::string, std::less<>> told;
    if (told.insert(std::string(path)).second) Log::warn("Behaviour picture missing or unusable: ", std::string(path));
    return tex;
}

}  // namespace qel
