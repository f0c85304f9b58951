#pragma once
// Fragment shaders that materials name by handle: a name for logs and the
// source text, compiled by a backend when it first draws with it.

#include <cstdint>
#include <map>
#include <string>

#include "platform/gfx/GfxHandles.h"

namespace qel {

struct ShaderSource {
    std::string name;
    std::string fragment;
};

class ShaderRegistry {
public:
    static constexpr std::size_t MAX_SOURCE_BYTES = 1 << 20;

    static ShaderRegistry& shared();

    // Refused when the source is empty or too long; the same name and text
    // give the same handle.
    ShaderHandle add(const std::string& name, const std::string& fragment);
    const ShaderSource* source(ShaderHandle shader) const;
    bool is_valid(ShaderHandle shader) const { return source(shader) != nullptr; }

private:
    std::map<std::uint32_t, ShaderSource> _shaders;
    std::uint32_t _next_id = 0;
};

}  // namespace qel
