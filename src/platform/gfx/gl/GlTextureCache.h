#pragma once
// GPU copies of the textures in a TextureRegistry. A texture is uploaded
// whole the first time it is drawn and afterwards only in the regions the
// registry marks as changed (the terrain's 128-pixel tiles); released
// handles free their GPU texture. Render targets put their own GL texture
// under a registry handle, so lists draw them like any other texture.

#include <cstdint>
#include <map>

#include "platform/gfx/GfxHandles.h"

namespace qel {

class TextureRegistry;

class GlTextureCache {
public:
    explicit GlTextureCache(TextureRegistry& registry) : _registry(registry) {}
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Brings every known texture up to date and frees released ones.
    // Returns the bytes uploaded.
    std::size_t sync();
    // The GL texture of a handle, uploading it on first use; 0 when the
    // handle is invalid.
    unsigned gl_texture(TextureHandle texture);
    // A texture owned elsewhere (a render target) drawn under this handle.
    void bind_external(TextureHandle texture, unsigned gl_texture, int width, int height);
    void unbind_external(TextureHandle texture);
    std::size_t uploaded_count() const { return _textures.size(); }
    // Size the GPU copy has (for normalising texture pixels to 0..1).
    bool size_of(TextureHandle texture, int& width, int& height) const;

private:
    struct Entry {
        unsigned id = 0;
        int width = 0;
        int height = 0;
        bool external = false;
        bool refused = false;  // larger than the GPU takes
    };
    std::size_t _upload_whole(TextureHandle texture, Entry& e);

    TextureRegistry& _registry;
    std::map<std::uint32_t, Entry> _textures;
};

}  // namespace qel
