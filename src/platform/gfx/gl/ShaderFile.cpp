/*
 * Bounds the read by the registry's own source limit, then registers the text under the path's
 * stem: "fx/glow.frag" becomes "glow".
 */
#include "platform/gfx/gl/ShaderFile.h"

#include <filesystem>

#include "platform/gfx/ShaderRegistry.h"
#include "platform/io/Files.h"

namespace qel {

ShaderHandle ShaderFile::load(const std::string& path, ShaderRegistry& shaders) {
    const auto text = Files::read(path, ShaderRegistry::MAX_SOURCE_BYTES);
    if (!text) return {};
    return shaders.add(std::filesystem::path(path).stem().string(), *text);
}

}  // namespace qel
