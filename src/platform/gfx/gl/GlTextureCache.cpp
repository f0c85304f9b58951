/*
 * Keeps one entry per registry handle and moves pixels from the registry to GL. gl_texture()
 * creates an entry on first use with a whole upload; sync() then drops released handles and sends
 * changed regions for entries that already exist. External entries only borrow their GL name, so
 * it is never uploaded to or deleted here. Uploads and deletions need a current GL context.
 */
#include "platform/gfx/gl/GlTextureCache.h"

#include <epoxy/gl.h>

#include "platform/gfx/TextureRegistry.h"
#include "platform/log/Log.h"

namespace qel {

GlTextureCache::~GlTextureCache() {
    for (auto& [id, e] : _textures)
        if (!e.external && e.id) glDeleteTextures(1, &e.id);
}

std::size_t GlTextureCache::_upload_whole(TextureHandle texture, Entry& e) {
    const Image* img = _registry.pixels(texture);
    if (!img) return 0;
    GLint max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    if (img->width() > max_side || img->height() > max_side) {
        // Drawn untextured, logged once; the picture itself stays intact.
        e.refused = true;
        Log::warn("GFX ", "texture ", texture.id, " of ", img->width(), " x ", img->height(),
                  " is larger than this GPU's ", max_side, " pixels");
        _registry.take_dirty(texture);
        return 0;
    }
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Only level 0 is filled and no filter is set, while GL's default minification filter expects
    // mipmaps. Drawing therefore needs a sampler object with a filter that uses no mipmaps.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width(), img->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img->data());
    e.width = img->width();
    e.height = img->height();
    // The whole picture has just been sent, so pending regions are dropped and the next sync()
    // doesn't send them again.
    _registry.take_dirty(texture);
    return img->byte_size();
}

unsigned GlTextureCache::gl_texture(TextureHandle texture) {
    auto it = _textures.find(texture.id);
    if (it != _textures.end()) return it->second.id;
    if (!_registry.is_valid(texture)) return 0;
    Entry e;
    _upload_whole(texture, e);
    // Stored even when the upload was refused and the id is 0, so later draws neither retry nor
    // log again.
    _textures[texture.id] = e;
    return e.id;
}

std::size_t GlTextureCache::sync() {
    std::size_t bytes = 0;
    for (TextureHandle gone : _registry.take_released()) {
        auto it = _textures.find(gone.id);
        if (it == _textures.end()) continue;
        if (!it->second.external && it->second.id) glDeleteTextures(1, &it->second.id);
        _textures.erase(it);
    }
    for (TextureHandle t : _registry.dirty_textures()) {
        auto it = _textures.find(t.id);
        if (it == _textures.end() || it->second.external) continue;  // uploaded whole on first draw
        Entry& e = it->second;
        if (e.refused) {
            _registry.take_dirty(t);
            continue;
        }
        const Image* img = _registry.pixels(t);
        if (!img) continue;
        if (img->width() != e.width || img->height() != e.height) {
            bytes += _upload_whole(t, e);
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, e.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, img->width());
        for (const RectI& r : _registry.take_dirty(t)) {
            // The row length set above lets GL step over the rest of each image row. In an image
            // 512 wide, a region at (128, 64) starts (64 * 512 + 128) * 4 = 131584 bytes in.
            const uint8_t* start = img->data() + (static_cast<size_t>(r.y) * img->width() + r.x) * 4;
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, start);
            bytes += static_cast<size_t>(r.w) * r.h * 4;
        }
        // This is context state that outlives the loop and would skew later uploads of tightly
        // packed rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    return bytes;
}

void GlTextureCache::bind_external(TextureHandle texture, unsigned gl_texture, int width, int height) {
    Entry& e = _textures[texture.id];
    // A texture uploaded by this cache is freed before its entry is replaced; an earlier external
    // one stays with its owner.
    if (!e.external && e.id) glDeleteTextures(1, &e.id);
    e = {gl_texture, width, height, true};
}

void GlTextureCache::unbind_external(TextureHandle texture) {
    auto it = _textures.find(texture.id);
    if (it != _textures.end() && it->second.external) _textures.erase(it);
}

bool GlTextureCache::size_of(TextureHandle texture, int& width, int& height) const {
    auto it = _textures.find(texture.id);
    // Fails until the handle has an entry. A texture refused at its first upload succeeds with 0
    // by 0, so check before dividing.
    if (it == _textures.end()) return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

}  // namespace qel
