#pragma once
// Canvas shaders kept as content files: the file's text is the shader body
// (see GlCanvasRenderer for what it may use), registered under the file's
// name without its extension.

#include <string>

#include "platform/gfx/GfxHandles.h"

namespace qel {

class ShaderRegistry;

class ShaderFile {
public:
    // An invalid handle (logged) for a missing, empty or oversized file.
    static ShaderHandle load(const std::string& path, ShaderRegistry& shaders);
};

}  // namespace qel
