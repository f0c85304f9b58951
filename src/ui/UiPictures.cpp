/*
 * Caches decoded images, textures, shaders and caller-painted textures in one process-wide store,
 * filled on first request. A texture request goes through the image cache, so the decoded pixels
 * stay in memory beside the texture. Failures are stored like successes, so a missing file is not
 * searched for again until reset() empties the store. The store has no locking of its own.
 */
#include "ui/UiPictures.h"

#include <map>

#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/ShaderFile.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

// The transparent comparator lets a string_view be looked up without building a string. Map nodes
// do not move on insertion, which keeps references returned by image() valid while more pictures
// load.
struct Store {
    std::map<std::string, Image, std::less<>> images;
    std::map<std::string, TextureHandle, std::less<>> textures;
    std::map<std::string, ShaderHandle, std::less<>> shaders;
    std::map<std::string, TextureHandle, std::less<>> keyed;
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

const Image& UiPictures::image(std::string_view content_path) {
    auto& s = store();
    if (auto it = s.images.find(content_path); it != s.images.end()) return it->second;
    Image img;
    const auto path = UserPaths::resolve(content_path);
    if (path.empty()) {
        Log::warn("UI ", "missing picture ", content_path);
    } else {
        ImageLimits limits;
        limits.max_width = MAX_SIDE;
        limits.max_height = MAX_SIDE;
        img = ImageIO::load(path.string(), limits);
    }
    // Runs for a failed load too, storing an empty image. That keeps the returned reference valid
    // and stops the warning from repeating.
    return s.images.emplace(std::string(content_path), std::move(img)).first->second;
}

TextureHandle UiPictures::texture(std::string_view content_path) {
    auto& s = store();
    if (auto it = s.textures.find(content_path); it != s.textures.end()) return it->second;
    const Image& img = image(content_path);
    TextureHandle t;
    if (!img.empty()) t = TextureRegistry::shared().create(img);
    s.textures.emplace(std::string(content_path), t);
    return t;
}

ShaderHandle UiPictures::shader(std::string_view content_path) {
    auto& s = store();
    if (auto it = s.shaders.find(content_path); it != s.shaders.end()) return it->second;
    const auto path = UserPaths::resolve(content_path);
    ShaderHandle h;
    if (path.empty()) Log::warn("UI ", "missing shader ", content_path);
    else h = ShaderFile::load(path.string(), ShaderRegistry::shared());
    s.shaders.emplace(std::string(content_path), h);
    return h;
}

// Only the key decides a hit; on a hit `image` is not looked at. Changed pixels need a new key, or
// the earlier texture comes back.
TextureHandle UiPictures::keyed(const std::string& key, const Image& image) {
    auto& s = store();
    if (auto it = s.keyed.find(key); it != s.keyed.end()) return it->second;
    TextureHandle t;
    if (!image.empty()) t = TextureRegistry::shared().create(image);
    s.keyed.emplace(key, t);
    return t;
}

// Destroys the stored images, so references obtained from image() must not be used afterwards.
void UiPictures::reset() { store() = Store{}; }

}  // namespace qel
