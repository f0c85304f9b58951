/*
 * Stores shader sources in one shared table and gives out handles for them, without looking at the
 * text beyond its size.
 */
#include "platform/gfx/ShaderRegistry.h"

#include "platform/log/Log.h"

namespace qel {

ShaderRegistry& ShaderRegistry::shared() {
    static ShaderRegistry registry;
    return registry;
}

ShaderHandle ShaderRegistry::add(const std::string& name, const std::string& fragment) {
    if (fragment.empty() || fragment.size() > MAX_SOURCE_BYTES) {
        Log::warn("GFX ", "shader ", name, ": source of ", fragment.size(), " bytes refused");
        return {};
    }
    // Both fields must match, so the same text under another name gets its own handle.
    for (const auto& [id, s] : _shaders)
        if (s.name == name && s.fragment == fragment) return ShaderHandle{id};
    // Ids start at 1, which leaves 0 for the refused case above.
    ShaderHandle h{++_next_id};
    _shaders[h.id] = ShaderSource{name, fragment};
    return h;
}

const ShaderSource* ShaderRegistry::source(ShaderHandle shader) const {
    auto it = _shaders.find(shader.id);
    return it == _shaders.end() ? nullptr : &it->second;
}

}  // namespace qel
