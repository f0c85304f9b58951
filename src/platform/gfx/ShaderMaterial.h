#pragma once
// A shader with named parameter values, as drawing code sets it on a canvas
// item or inside a command list.

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Vector2.h"

namespace qel {

using ShaderParam = std::variant<float, int, Vector2, Color, TextureHandle, std::vector<float>>;

struct ShaderMaterial {
    ShaderHandle shader;
    std::map<std::string, ShaderParam, std::less<>> params;

    ShaderMaterial& set_param(const std::string& name, ShaderParam value) {
        params[name] = std::move(value);
        return *this;
    }
    const ShaderParam* param(std::string_view name) const {
        auto it = params.find(name);
        return it == params.end() ? nullptr : &it->second;
    }
    bool operator==(const ShaderMaterial&) const = default;
};

}  // namespace qel
