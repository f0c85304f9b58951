/*
 * Turns shader files into cached handles and builds the materials that carry them with their
 * parameters. Each builder goes through with(), which asks shader() for the handle; shader() reads
 * a file only the first time its path is asked for. Drawing code then passes the material to
 * use(), which decides between shaded and plain drawing. The cache is shared by the whole process
 * until reset() empties it.
 */
#include "presentation/LookShaders.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/io/Files.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// The transparent std::less<> lets shader() look up a string_view without building a std::string
// first.
std::map<std::string, ShaderHandle, std::less<>>& loaded() {
    static std::map<std::string, ShaderHandle, std::less<>> shaders;
    return shaders;
}

Color colour(Color8 c) { return Color::from_rgba8(c.r, c.g, c.b, c.a); }

ShaderMaterial with(std::string_view file) {
    ShaderMaterial m;
    m.shader = LookShaders::shader(file);
    return m;
}

// The parameter names must match those the shader files declare; both recolouring materials share
// these four.
void set_palette(ShaderMaterial& m, const ClassicRecolour::Palette& p) {
    m.set_param("primary_color", colour(p.primary));
    m.set_param("secondary_color", colour(p.secondary));
    m.set_param("hair_color", colour(p.hair));
    m.set_param("skin_color", colour(p.skin));
}

}  // namespace

ShaderHandle LookShaders::shader(std::string_view content_path) {
    auto& cache = loaded();
    if (auto it = cache.find(content_path); it != cache.end()) return it->second;
    ShaderHandle handle;
    const std::filesystem::path file = UserPaths::resolve(content_path);
    const auto text = file.empty() ? std::nullopt : Files::read(file, ShaderRegistry::MAX_SOURCE_BYTES);
    // An empty file counts as missing, like one that can't be resolved or read.
    if (!text || text->empty()) {
        Log::warn("LOOKS ", "no shader ", content_path, "; drawing without it");
    } else {
        // The registry gets the bare file name: "shaders/tint_mix.glsl" is added as "tint_mix".
        handle = ShaderRegistry::shared().add(std::filesystem::path(content_path).stem().string(), *text);
    }
    // An invalid handle is stored too, so a failed path is neither read nor logged again before
    // reset().
    cache.emplace(std::string(content_path), handle);
    return handle;
}

ShaderMaterial LookShaders::classic_recolour(const ClassicRecolour::Palette& palette, bool halve) {
    ShaderMaterial m = with(CLASSIC_RECOLOUR);
    set_palette(m, palette);
    m.set_param("halve", halve ? 1.0f : 0.0f);
    return m;
}

ShaderMaterial LookShaders::layered_colour(const ClassicRecolour::Palette& palette) {
    ShaderMaterial m = with(LAYERED_COLOUR);
    set_palette(m, palette);
    return m;
}

// The mask wraps instead of scaling: 200 becomes 72, 127 stays 127 and 128 becomes 0, so a
// slightly brighter seat can get a much darker rim.
Color8 LookShaders::rim_colour(Color8 seat) {
    return Color8{static_cast<uint8_t>(seat.r & 127), static_cast<uint8_t>(seat.g & 127),
                  static_cast<uint8_t>(seat.b & 127), 255};
}

// The rim is worked out on 8-bit channels, so the seat colour goes to bytes and back for it, while
// the fill keeps the colour as given.
ShaderMaterial LookShaders::tower_outline(Color seat) {
    uint8_t b[4];
    seat.to_rgba8(b);
    ShaderMaterial m = with(TOWER_OUTLINE);
    m.set_param("fill_color", seat);
    m.set_param("rim_color", colour(rim_colour(Color8{b[0], b[1], b[2], b[3]})));
    return m;
}

ShaderMaterial LookShaders::alpha_glow(Color glow) { return with(ALPHA_GLOW).set_param("glow_color", glow); }

ShaderMaterial LookShaders::tint_mix(Color tint) { return with(TINT_MIX).set_param("tint_color", tint); }

ShaderMaterial LookShaders::sea_shading(Color top, float row_from, float row_to) {
    ShaderMaterial m = with(SEA_SHADING);
    m.set_param("top_color", top);
    m.set_param("row_from", row_from);
    m.set_param("row_to", row_to);
    return m;
}

ShaderMaterial LookShaders::backdrop_blur(float amount) {
    // Infinity also becomes 0 here. The finite test has to come first, since std::clamp would hand
    // a NaN straight back.
    const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 5.0f) : 0.0f;
    return with(BACKDROP_BLUR).set_param("blur_amount", a);
}

ShaderMaterial LookShaders::sky_gradient(Color top, Color bottom) {
    ShaderMaterial m = with(SKY_GRADIENT);
    m.set_param("top_color", top);
    m.set_param("bottom_color", bottom);
    return m;
}

ShaderMaterial LookShaders::terrain_neutral() { return with(TERRAIN_NEUTRAL); }

ShaderMaterial LookShaders::arcane_tint() { return with(ARCANE_TINT); }

bool LookShaders::use(CanvasCommandList& c, const ShaderMaterial& material) {
    if (!material.shader.valid()) {
        // Clearing keeps a material set earlier in the list from colouring this item.
        c.clear_material();
        return false;
    }
    c.set_material(material);
    return true;
}

// Materials built earlier keep the handles they hold; only later lookups load again.
void LookShaders::reset() { loaded().clear(); }

}  // namespace qel
